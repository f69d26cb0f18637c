/*
 * Lists the documents of one owner, or of one type, and passes opening and editing them on to
 * other code. The owner is held in m_kind and m_key, which must be set before showDocuments reads
 * them; that method runs from the listShown callback and from reopenFor. The dataset's signals
 * keep the View button in step with the rows. addEdit leaves a flag behind, and the next
 * activation of the window reads the list again because of it.
 */
#include "crm/attachments/frmviewdocuments.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "crm/attachments/frmdocuments.h"
#include "crm/crmservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

namespace crm {

namespace {

// A QPointer turns null by itself when the screen is destroyed, so a later call cannot reach a
// deleted viewer.
QPointer<TfrmViewDocuments> frmViewDocuments;

// The image viewer has a key of its own, so the two windows remember their sizes separately.
const QString kDocViewStore = QStringLiteral("\\Software\\Tarvane\\DocView");

} // namespace

TfrmViewDocuments::TfrmViewDocuments(const QString &Kind, const QString &Key, QWidget *parent)
    : TScreenForm(QStringLiteral("frmViewDocuments"), QStringLiteral("View Documents"), parent),
      m_kind(Kind.trimmed()), m_key(Key.trimmed())
{
    ui::ScreenDeclaration d;
    // A bare statement to declare the screen with; SetDocumentListStatement puts the owner's in
    // its place as soon as declare() returns.
    d.master.selectSql = QStringLiteral("select SYSUNIQUEID from DOCUMENTMASTER");
    d.master.description = QStringLiteral("GoFirst");
    d.entryPage = false;
    d.masterActions = false;
    d.listColumns = DocumentListColumns();
    d.listPageCaption = QStringLiteral("Documents");
    d.searchConnector = QStringLiteral("and");
    ui::ScreenDataContext context = common::companyScreenContext();
    // The owner's folder is brought in step before its list first shows.
    context.listShown = [](ui::TScreenForm &form) {
        // The callback is handed the base form, so the cast finds the viewer and passes over a
        // form of another class.
        if (auto *viewer = qobject_cast<TfrmViewDocuments *>(&form))
            viewer->showDocuments();
    };
    declare(d, context);
    SetDocumentListStatement(*qryMaster_, m_kind, m_key);

    ViewActions = new ui::TActionList(this, QStringLiteral("ViewActions"));
    acView = ViewActions->add(QStringLiteral("acView"), QStringLiteral("Documents"), QStringLiteral("View"));
    acView->setHandler([this] { viewDocument(); });
    acAddEdit = ViewActions->add(QStringLiteral("acAddEdit"), QStringLiteral("Documents"), QStringLiteral("Add/Edit"));
    acAddEdit->setHandler([this] { addEdit(); });
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal, QStringLiteral("pnlToolBar"));
    strip->addActionButton(acView);
    strip->addActionButton(acAddEdit);
    strip->addCloseButton();
    // Position 0 puts the strip ahead of what declare() laid out. The cast is unchecked, so the
    // form's layout has to be a box layout.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, strip);

    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { viewDocument(); });
    // Each of these signals can change whether there is a row to view. The direct call at the end
    // sets the state the button starts with.
    connect(qryMaster_, &db::DataSet::opened, this, &TfrmViewDocuments::updateView);
    connect(qryMaster_, &db::DataSet::closed, this, &TfrmViewDocuments::updateView);
    connect(qryMaster_, &db::DataSet::rowRemoved, this, &TfrmViewDocuments::updateView);
    connect(qryMaster_, &db::DataSet::rowsFetched, this, &TfrmViewDocuments::updateView);
    resize(760, 420);
    updateView();
}

TfrmViewDocuments::~TfrmViewDocuments() = default;

// The folder is synchronised before the statement is set, so that files registered by it are in
// the list. Both columns are set on every call, because a reused screen may have hidden them for
// the last owner. Kind "Customer" with no key hides the type and shows the link; with a key both
// are hidden; with no kind both show.
void TfrmViewDocuments::showDocuments()
{
    qryMaster_->close();
    // A folder belongs to a single owner, so a missing kind or key skips the synchronising.
    const bool owner = !m_kind.isEmpty() && !m_key.isEmpty();
    if (owner)
        core::RunHandler([this] { SyncOwnerDocumentFolder(m_kind, m_key); });
    SetDocumentListStatement(*qryMaster_, m_kind, m_key);
    common::SetListGrid(DBView, false);
    // One owner's documents need neither its type nor its key; one type's
    // need the key of each.
    if (ui::TGridColumn *type = DBView->columnByFieldName(QStringLiteral("DOCUMENTTYPE")))
        type->setVisible(m_kind.isEmpty());
    if (ui::TGridColumn *link = DBView->columnByFieldName(QStringLiteral("LINKEDTO")))
        link->setVisible(!owner);
    updateView();
}

// The full read below makes a refresh still owed from Add/Edit needless, so its flag is dropped,
// and the search text of the previous owner is cleared.
void TfrmViewDocuments::reopenFor(const QString &Kind, const QString &Key)
{
    m_documentsEdited = false;
    m_kind = Kind.trimmed();
    m_key = Key.trimmed();
    GridSearch->clear();
    core::RunHandler([this] { showDocuments(); });
}

void TfrmViewDocuments::updateView()
{
    // The check on acView lets this run before the constructor has made the action.
    if (acView)
        acView->setEnabled(qryMaster_->isActive() && !qryMaster_->isEmpty());
}

// Double click and Enter come here without passing through acView, so its disabled state does not
// cover them and the empty list is tested again.
void TfrmViewDocuments::viewDocument()
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    OpenDocumentFile(common::EntryText(qryMaster_, QStringLiteral("DOCUMENTFILE")));
}

void TfrmViewDocuments::addEdit()
{
    // Marks that the management screen was opened, not that something changed there; the list is
    // read again either way.
    m_documentsEdited = true;
    ShowDocumentManagement(m_kind, m_key);
}

bool TfrmViewDocuments::event(QEvent *event)
{
    // Back from Document Management: the documents as they are now.
    if (event->type() == QEvent::WindowActivate && m_documentsEdited) {
        // Cleared before the refresh, so that another activation arriving while it runs does not
        // start a second one.
        m_documentsEdited = false;
        core::RunHandler([this] { common::RefreshDataSet(*qryMaster_, false, false, true); });
        updateView();
    }
    return TScreenForm::event(event);
}

void TfrmViewDocuments::showEvent(QShowEvent *event)
{
    // Only the first showing restores the stored size; a window hidden and shown again keeps the
    // one the user gave it. The flag is set first, so a restore that fails is not repeated.
    if (!m_sizeRestored) {
        m_sizeRestored = true;
        core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, kDocViewStore); });
    }
    TScreenForm::showEvent(event);
}

void TfrmViewDocuments::closeEvent(QCloseEvent *event)
{
    // The base class decides first whether the window may close; the size is stored only when the
    // event is still accepted.
    TScreenForm::closeEvent(event);
    if (event->isAccepted())
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kDocViewStore); });
}

// Enter on the list opens the document: the list has no Detail page.
bool TfrmViewDocuments::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            viewDocument();
            // The key is used up here and goes no further, neither to the grid nor to the base
            // filter.
            return true;
        }
    }
    return TScreenForm::eventFilter(watched, event);
}

// The reopening step and the constructor arguments carry the same owner, so a viewer already open
// and a new one show the same documents.
void ViewDocuments(const QString &OwnerKind, const QString &Key)
{
    common::OpenScreen<TfrmViewDocuments>(
        frmViewDocuments, [&](TfrmViewDocuments &f) { f.reopenFor(OwnerKind, Key); }, {}, OwnerKind, Key);
}

} // namespace crm
