/*
 * Runs the life of a modal dialog over a row dataset: actions append, post, cancel or delete rows,
 * and the way out first settles a row still being typed. The derived dialog hands its dataset to
 * setRows, whose stateChanged signal then keeps the buttons matched to the state. Handlers test
 * isEditing() again after a post, because a refused post leaves the row in edit and must stop what
 * follows. Leaving goes through done(), which may keep the dialog open.
 */
#include "documents/linerowsdialog.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QPushButton>

namespace documents {

TLineRowsDialog::TLineRowsDialog(const QString &Name, const QString &Caption, const QString &StoreName,
                                 const QString &UpdateCaption, QWidget *parent)
    : QDialog(parent), m_store(StoreName)
{
    setObjectName(Name);
    setWindowTitle(Caption);
    setModal(true);

    MasterActions = new ui::TActionList(this, QStringLiteral("MasterActions"));
    acAdd = MasterActions->add(QStringLiteral("acAdd"), QStringLiteral("Master"), QStringLiteral("Add"));
    acSave = MasterActions->add(QStringLiteral("acSave"), QStringLiteral("Master"), QStringLiteral("Save"));
    acCancel = MasterActions->add(QStringLiteral("acCancel"), QStringLiteral("Master"), QStringLiteral("Cancel"));
    acDelete = MasterActions->add(QStringLiteral("acDelete"), QStringLiteral("Master"), QStringLiteral("Delete"));
    acUpdate = MasterActions->add(QStringLiteral("acUpdate"), QStringLiteral("Master"), UpdateCaption);
    acUpdate->setShortcut(QKeySequence(Qt::Key_F12));
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete, acUpdate}) {
        // The actions belong to the dialog itself as well, so a shortcut such as F12 works
        // wherever the focus is in the window.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    acAdd->setHandler([this] {
        core::RunHandler([this] {
            if (!m_rows || !m_rows->isActive() || !canAddRows())
                return;
            if (m_rows->isEditing()) {
                // A row in progress is stored before the next is appended; if it is still in edit
                // afterwards, nothing is appended and the typed values stay.
                common::PostDataSetWithRetry(*m_rows);
                if (m_rows->isEditing())
                    return;
            }
            common::AppendDataSetRecord(*m_rows);
        });
    });
    acSave->setHandler([this] {
        core::RunHandler([this] {
            if (m_rows)
                common::PostDataSetWithRetry(*m_rows);
        });
    });
    acCancel->setHandler([this] {
        core::RunHandler([this] {
            if (m_rows)
                common::CancelDataSetWithConfirm(*m_rows);
        });
    });
    acDelete->setHandler([this] {
        core::RunHandler([this] {
            if (m_rows)
                common::DeleteRecordWithConfirm(*m_rows);
        });
    });
    acUpdate->setHandler([this] {
        core::RunHandler([this] {
            if (m_rows && m_rows->isEditing()) {
                common::PostDataSetWithRetry(*m_rows);
                if (m_rows->isEditing())
                    return;
            }
            // Set before accept(), since that runs done(), which takes the flag back if the dialog
            // has to stay open.
            m_accepted = true;
            accept();
        });
    });
}

void TLineRowsDialog::addRowsGrid(QBoxLayout *Layout)
{
    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBView = cxGrid1->addTableView(QStringLiteral("DBView"));
    DBView->gridMode = false;
    DBView->columnFiltering = false;
    Layout->addWidget(cxGrid1, 1);
}

void TLineRowsDialog::setRows(db::SqlDataSet *Rows)
{
    m_rows = Rows;
    connect(Rows, &db::DataSet::stateChanged, this, [this] { updateActions(); });
    // The signal reports later changes only, so the buttons are set once here for the state the
    // rows are in now.
    updateActions();
}

void TLineRowsDialog::addRowButtons(QBoxLayout *Layout)
{
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    strip->addRecordButtons(MasterActions);
    // The update button's caption is long: it shows whole.
    QPushButton *update = strip->addActionButton(acUpdate, QStringLiteral("btnUpdate"));
    update->setMinimumWidth(update->sizeHint().width());
    strip->addGap(16);
    btnClose = strip->addCloseButton();
    Layout->addWidget(strip);
    common::RestoreFormSizeFromRegistry(this, m_store);
}

void TLineRowsDialog::updateActions()
{
    const bool editing = m_rows && m_rows->isEditing();
    const bool rows = m_rows && m_rows->isActive() && !m_rows->isEmpty();
    acAdd->setEnabled(true);
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(rows && !editing);
}

void TLineRowsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt can send a show event more than once, so the flag limits FormShow to the first.
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

// True means closing may go on: nothing was pending, the post went through, or No discarded the
// row.
bool TLineRowsDialog::settlePending()
{
    if (!m_rows || !m_rows->isEditing())
        return true;
    if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), core::MsgKind::Confirmation,
                                ui::BtnYes | ui::BtnNo)
        == ui::mrYes) {
        common::PostDataSetWithRetry(*m_rows);
        return !m_rows->isEditing();
    }
    m_rows->cancel();
    return true;
}

void TLineRowsDialog::done(int Result)
{
    // accept(), reject() and the window's close button all arrive here; once the dialog is
    // closing, a second call would save the layout and size again.
    if (m_closing)
        return;
    bool closes = true;
    core::RunHandler([this, &closes] { closes = settlePending(); });
    if (!closes) {
        m_accepted = false;
        return;
    }
    m_closing = true;
    // The grid is optional: a dialog that skipped addRowsGrid, or bound no dataset, stores only
    // its size.
    if (DBView && DBView->dataSet())
        common::SaveGridLayout(this, cxGrid1, DBView, QString());
    common::SaveFormSizeToRegistry(this, m_store);
    QDialog::done(Result);
}

} // namespace documents
