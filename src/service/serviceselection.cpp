/*
 * The common frame of a screen that filters services by a due date, lists them with select, clear
 * and generate buttons, and edits one on an entry page. buildTop and addListButtons create the
 * controls; the handlers then work on the data set that rows() gives. Button, show and close work
 * runs through core::RunHandler. Leaving the entry page posts a pending edit, and the window size
 * is restored on the first show and saved on an accepted close.
 */
#include "service/serviceselection.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/reportprocessing.h"
#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "service/calendardateedit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

TServiceSelectionScreen::TServiceSelectionScreen(const QString &FormName, const QString &Caption,
                                                 const QString &StoreName, QWidget *parent)
    : ui::TScreenForm(FormName, Caption, parent), m_storeName(StoreName)
{
    declare(ui::ScreenDeclaration{}, common::companyScreenContext());
    // The starting size, which the stored one may replace when the screen is first shown.
    resize(1280, 680);
}

// Usable only after buildTop, which creates the date edit.
QDate TServiceSelectionScreen::dueBy() const
{
    return dteDueBy->date();
}

void TServiceSelectionScreen::buildTop(const QString &DueByCaption, QCheckBox *Box,
                                       const std::function<void(QWidget *, ui::TActionStrip &)> &Extra)
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(4, 4, 4, 4);
    grpFilter = new QGroupBox(QStringLiteral("Filtering Options"), top);
    grpFilter->setObjectName(QStringLiteral("grpFilter"));
    auto *filter = new QHBoxLayout(grpFilter);
    auto *label = new QLabel(DueByCaption, grpFilter);
    filter->addWidget(label);
    dteDueBy = new TCalendarOnlyDateEdit(grpFilter);
    dteDueBy->setObjectName(QStringLiteral("dteDueBy"));
    dteDueBy->setMinimumWidth(110);
    label->setBuddy(dteDueBy);
    filter->addWidget(dteDueBy);
    // Box is created by the caller; from here the filter group is its parent and deletes it.
    Box->setParent(grpFilter);
    filter->addWidget(Box);
    row->addWidget(grpFilter);

    auto *strip = new ui::TActionStrip(top, Qt::Horizontal);
    strip->addRecordButtons(MasterActions);
    btnRelated = common::MakeRelatedButton(top, linksMenu());
    strip->addWidget(btnRelated, true);
    // Optional. It runs after the related button is added, so whatever it puts on the strip
    // follows that button.
    if (Extra)
        Extra(top, *strip);
    row->addWidget(strip, 1);
    // The cast is unchecked: the screen's layout must already exist and be a QVBoxLayout. Index 0
    // puts the panel above what is there.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, top);
    dteDueBy->Closed = [this] { core::RunHandler([this] { dueByClosed(); }); };
}

void TServiceSelectionScreen::addListButtons(QVBoxLayout *Page, const QString &SelectCaption,
                                             const QString &ClearCaption, const QString &GenerateCaption)
{
    auto *buttons = new QHBoxLayout;
    // tsList must have been created by now, as it becomes the parent of the three buttons.
    btnSelectAll = new QPushButton(SelectCaption, tsList);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    // The tag is the number handed to selectAll: 1 from this button, 0 from the clearing one.
    btnSelectAll->setProperty("tag", 1);
    btnDeselectAll = new QPushButton(ClearCaption, tsList);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    btnDeselectAll->setProperty("tag", 0);
    btnGenerate = new QPushButton(GenerateCaption, tsList);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnDeselectAll);
    buttons->addStretch(1);
    buttons->addWidget(btnGenerate);
    Page->addLayout(buttons);
    // One handler for both, told apart by the button's tag.
    for (QPushButton *b : {btnSelectAll, btnDeselectAll})
        connect(b, &QPushButton::clicked, this,
                [this, b] { core::RunHandler([this, b] { selectAll(b->property("tag").toInt()); }); });
    connect(btnGenerate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { generate(); }); });
}

void TServiceSelectionScreen::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    // A screen that is hidden and shown again keeps its size and does not run FormShow a second
    // time.
    if (m_shownOnce)
        return;
    // Set before the handlers run, so a further show event raised from within them does not start
    // them again.
    m_shownOnce = true;
    core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, m_storeName); });
    core::RunHandler([this] { FormShow(); });
}

void TServiceSelectionScreen::closeEvent(QCloseEvent *event)
{
    // Asked before anything else; a close turned down here leaves the screen open with nothing
    // saved or torn down.
    if (common::CheckReportProcessingOnClose(objectName())) {
        event->ignore();
        return;
    }
    ui::TScreenForm::closeEvent(event);
    // The base class may refuse the close too, so closing() and the saving of the size wait for
    // its decision.
    if (!event->isAccepted())
        return;
    core::RunHandler([this] { closing(); });
    core::RunHandler([this] { common::SaveFormSizeToRegistry(this, m_storeName); });
}

// False objects to the page change: when the entry page would open without a row, or when the edit
// on it could not be posted.
bool TServiceSelectionScreen::pageLeaving(QWidget *Left, QWidget *Shown)
{
    db::DataSet *data = rows();
    if (Shown == tsEntry && (!data->isActive() || data->isEmpty()))
        return false;
    if (Left == tsEntry && data->isEditing()) {
        core::RunHandler([data] { common::PostDataSetWithRetry(*data); });
        // Success is read from the data set's state: if it is still editing after the post, the
        // row was not stored and the user stays with it.
        return !data->isEditing();
    }
    return true;
}

void TServiceSelectionScreen::updateActions()
{
    // Leaves the actions alone until they and the data set exist, and while a load is under way.
    if (!MasterActions || m_loading || !rows())
        return;
    const bool editing = rows()->isEditing();
    // Hidden on every update, so the strip offers only saving and cancelling changes to the rows
    // listed.
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
}

void TServiceSelectionScreen::acSaveExecute()
{
    // Without a pending edit this does nothing, so a save triggered at the wrong moment is
    // harmless to the row.
    if (rows()->isEditing())
        common::PostDataSetWithRetry(*rows());
}

void TServiceSelectionScreen::acCancelExecute()
{
    // Confirmation is requested only when there is an edit to give up.
    if (rows()->isEditing())
        common::CancelDataSetWithConfirm(*rows());
}

} // namespace service
