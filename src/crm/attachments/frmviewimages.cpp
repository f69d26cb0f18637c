/*
 * Lists the images registered for an owner and opens the chosen picture with the shell. The kind,
 * key and line sit in m_owner, which also chooses the list's statement and runs the quick search,
 * so it has to be set before showImages is called. The action, a double click and Enter all end in
 * viewImage. addEdit sets a flag that changeEvent uses up when the window becomes active again,
 * reading the list anew.
 */
#include "crm/attachments/frmviewimages.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "crm/attachments/frmimages.h"
#include "crm/crmservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace crm {

namespace {

// Becomes null on its own once the viewer is destroyed, so it never points to a deleted window.
QPointer<TfrmViewImages> frmViewImages;

const QString kImageViewStore = QStringLiteral("\\Software\\Tarvane\\ImageView");

// The empty condition selects every image. This statement stays in force when the viewer is opened
// with a blank kind, since chooseList then leaves it alone.
ui::ScreenDeclaration viewDeclaration()
{
    ui::ScreenDeclaration d;
    d.master.selectSql = ImageListSql(QString());
    d.master.description = QStringLiteral("GoFirst");
    d.listColumns = ImageListColumns();
    d.entryPage = false;
    d.masterActions = false;
    return d;
}

ui::ScreenDataContext viewContext()
{
    ui::ScreenDataContext c = common::companyScreenContext();
    c.listShown = [](ui::TScreenForm &form) {
        if (auto *view = qobject_cast<TfrmViewImages *>(&form))
            view->showImages();
    };
    // No fixed connector is declared for the search: whether the statement already has a condition
    // to join with "and" depends on the calls made so far, and the owner object keeps track of
    // that.
    c.search = [](ui::TScreenForm &form, const QString &text) {
        if (auto *view = qobject_cast<TfrmViewImages *>(&form))
            view->owner().search(form, text);
    };
    return c;
}

} // namespace

TfrmViewImages::TfrmViewImages(const QString &Kind, const QString &Key, qint64 LineId, QWidget *parent)
    : TScreenForm(QStringLiteral("frmViewImages"), QStringLiteral("View Images"), parent)
{
    // Set ahead of declare(), because the listShown callback handed over there reads the owner
    // through showImages.
    m_owner.set(Kind, Key, LineId);
    declare(viewDeclaration(), viewContext());
    ViewActions = new ui::TActionList(this, QStringLiteral("ViewActions"));
    acView = ViewActions->add(QStringLiteral("acView"), QString(), QStringLiteral("View"));
    acView->setHandler([this] { core::RunHandler([this] { viewImage(); }); });
    acAddEdit = ViewActions->add(QStringLiteral("acAddEdit"), QString(), QStringLiteral("Add/Edit"));
    acAddEdit->setHandler([this] { core::RunHandler([this] { addEdit(); }); });
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal, QStringLiteral("pnlToolBar"));
    strip->addActionButton(acView, QStringLiteral("btnView"));
    strip->addActionButton(acAddEdit, QStringLiteral("btnAddEdit"));
    strip->addCloseButton();
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, strip);
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { core::RunHandler([this] { viewImage(); }); });
    resize(760, 420);
}

TfrmViewImages::~TfrmViewImages() = default;

// The list is chosen first and the actions are updated last, when the new rows decide whether View
// is enabled. For kind "Sales" without a key the type column is hidden and the linked-to column
// shown; with a key both are hidden. A blank kind keeps the earlier statement, so the columns are
// not touched here either.
void TfrmViewImages::showImages()
{
    m_owner.chooseList(*qryMaster_);
    common::SetListGrid(DBView, false);
    // The images of one kind show their owners; one owner's need neither.
    if (!m_owner.kind.isEmpty()) {
        if (ui::TGridColumn *type = DBView->columnByFieldName(QStringLiteral("IMAGETYPE")))
            type->setVisible(false);
        if (ui::TGridColumn *owner = DBView->columnByFieldName(QStringLiteral("LINKEDTO")))
            owner->setVisible(m_owner.key.isEmpty());
    }
    updateActions();
}

void TfrmViewImages::reopenFor(const QString &Kind, const QString &Key, qint64 LineId)
{
    m_owner.set(Kind, Key, LineId);
    // The list is read afresh just below, so a refresh still due from Add/Edit is dropped.
    m_imagesEdited = false;
    core::RunHandler([this] { showImages(); });
}

// Reached by double click and Enter even while acView is disabled, hence the test for rows. A
// registration whose path is blank opens nothing.
void TfrmViewImages::viewImage()
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const QString file = qryMaster_->fieldByName(QStringLiteral("IMAGEFILE")).asString().trimmed();
    if (!file.isEmpty())
        core::OpenFileWithShell(file, QStringLiteral("OPEN"));
}

void TfrmViewImages::addEdit()
{
    m_imagesEdited = true;
    // The line goes along with kind and key, so the images of one order line are managed for that
    // same line.
    ShowImageManagement(m_owner.kind, m_owner.key, m_owner.lineId);
}

void TfrmViewImages::updateActions()
{
    // The base class goes first, so the state set here for acView is the one that stands. The null
    // checks allow a call before the constructor is done.
    TScreenForm::updateActions();
    if (acView)
        acView->setEnabled(qryMaster_ && qryMaster_->isActive() && !qryMaster_->isEmpty());
}

void TfrmViewImages::changeEvent(QEvent *event)
{
    TScreenForm::changeEvent(event);
    // Back from Image Management: what was added or changed there shows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_imagesEdited) {
        // Reset before reading, so a change of activation during the refresh does not start
        // another.
        m_imagesEdited = false;
        core::RunHandler([this] {
            common::RefreshDataSet(*qryMaster_, false, false, false);
            updateActions();
        });
    }
}

void TfrmViewImages::showEvent(QShowEvent *event)
{
    // The stored size applies to the first showing only, and the flag is raised beforehand so that
    // a failed restore is not tried again.
    if (!m_sizeRestored) {
        m_sizeRestored = true;
        core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, kImageViewStore); });
    }
    TScreenForm::showEvent(event);
}

void TfrmViewImages::closeEvent(QCloseEvent *event)
{
    // The base class may refuse the close; the size is then not stored, as the window stays open.
    TScreenForm::closeEvent(event);
    if (event->isAccepted())
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kImageViewStore); });
}

bool TfrmViewImages::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a row opens its picture, as a double click does.
    if (watched == DBView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            core::RunHandler([this] { viewImage(); });
            // Stops the key here, so the grid does not act on it as well.
            return true;
        }
    }
    return TScreenForm::eventFilter(watched, event);
}

// Kind, key and line are passed twice, once to the reopening step and once as constructor
// arguments, so both ways lead to the same images.
void ViewImages(const QString &OwnerKind, const QString &Key, qint64 LineId)
{
    common::OpenScreen<TfrmViewImages>(
        frmViewImages, [&](TfrmViewImages &f) { f.reopenFor(OwnerKind, Key, LineId); }, {}, OwnerKind, Key, LineId);
}

} // namespace crm
