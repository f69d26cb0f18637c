/*
 * Moves the focus through a new line's editors on Enter by filtering their key presses, and ends
 * the walk with a private action that saves the line and adds the next. Adding fires afterInsert,
 * which focuses the first editor again, so one line follows another from the keyboard. The order
 * is read afresh for each move, so a newly chosen one takes effect at once.
 */
#include "documents/linespeedentry.h"

#include "common/sqlbuilders.h"
#include "core/messagedialog.h"
#include "documents/documentscreen.h"
#include "documents/pickers.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QAction>
#include <QKeyEvent>
#include <QTabWidget>

namespace documents {

TLineSpeedEntry::TLineSpeedEntry(TDocumentScreen *Screen, LineSpeedEntryDeclaration Declaration)
    : QObject(Screen), m_screen(Screen), m_declaration(std::move(Declaration))
{
    setObjectName(QStringLiteral("LineSpeedEntry"));
    // Enter in the last editor stores the line typed before the next one
    // starts; a refused save keeps it on screen with its message.
    m_addAfterLast = new QAction(this);
    connect(m_addAfterLast, &QAction::triggered, this, [this] {
        db::SqlDataSet *lines = m_screen ? m_screen->documentLines() : nullptr;
        if (!lines)
            return;
        if (lines->isEditing()) {
            m_screen->acSave->execute();
            if (lines->isEditing())
                return;
        }
        // The page comes forward before Add, since the insert then focuses an editor on it.
        showLinePage(false);
        m_screen->acAdd->execute();
    });
    SetSpeedEntryFields(linePanel(), m_declaration.fields, this);
    // The handler already there is captured before it is replaced, and runs first; without that,
    // its work on a new line would be lost.
    if (db::SqlDataSet *lines = Screen->documentLines())
        lines->afterInsert = [this, earlier = lines->afterInsert](db::DataSet &ds) {
            if (earlier)
                earlier(ds);
            focusFirstEditor();
        };
    // Arriving on the Lines page starts on the line-entry page of the editors.
    connect(Screen->pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (!m_screen || !m_declaration.enabled() || m_screen->pcMaster->currentWidget() != m_screen->tsLines)
            return;
        showLinePage(false);
        focusFirstEditor();
    });
    if (ui::TAction *order = Screen->MasterActions->find(QStringLiteral("acSetSpeedEntryOrder")))
        order->setHandler([this] { core::RunHandler([this] { SetSpeedEntryOrder(); }); });
}

QWidget *TLineSpeedEntry::linePanel() const
{
    return m_screen ? m_screen->findChild<QWidget *>(m_declaration.linePanel) : nullptr;
}

bool TLineSpeedEntry::inserting() const
{
    const db::SqlDataSet *lines = m_screen ? m_screen->documentLines() : nullptr;
    return lines && lines->state() == db::DataSetState::Insert;
}

// The callers have already tested m_screen; a missing page or tab widget just leaves the view as
// it is.
void TLineSpeedEntry::showLinePage(bool Focus)
{
    if (QTabWidget *pages = m_screen->lineEntryPages())
        if (QWidget *line = m_screen->findChild<QWidget *>(m_declaration.linePage)) {
            pages->setCurrentWidget(line);
            if (Focus)
                line->setFocus();
        }
}

QString TLineSpeedEntry::speedEntryOrder() const
{
    const QString stored = m_declaration.order();
    // An order of only spaces counts as unset, so the tab order is used.
    if (!stored.trimmed().isEmpty())
        return stored;
    QString order;
    GetSpeedEntryOrderText(linePanel(), true, order);
    return order;
}

void TLineSpeedEntry::focusFirstEditor()
{
    if (!m_declaration.enabled() || !m_screen || m_screen->pcMaster->currentWidget() != m_screen->tsLines)
        return;
    FocusNamedControl(linePanel(), speedEntryOrder());
}

// Outside an insert the key is left to the editor, so Enter keeps its usual effect on a stored
// line.
bool TLineSpeedEntry::SpeedEntryKeyPress(QWidget *Editor, int Key)
{
    if (!m_screen || !m_declaration.enabled() || !inserting() || (Key != Qt::Key_Return && Key != Qt::Key_Enter))
        return false;
    const QString order = speedEntryOrder();
    core::RunHandler([this, Editor, order] {
        if (m_declaration.beforeMove)
            m_declaration.beforeMove();
        FocusNextSpeedEntryControl(Editor, linePanel(), m_addAfterLast, order);
    });
    return true;
}

bool TLineSpeedEntry::eventFilter(QObject *Watched, QEvent *Event)
{
    // True stops Qt from passing the key on, so the editor does not act on the same Enter.
    if (Event->type() == QEvent::KeyPress
        && SpeedEntryKeyPress(qobject_cast<QWidget *>(Watched), static_cast<QKeyEvent *>(Event)->key()))
        return true;
    return QObject::eventFilter(Watched, Event);
}

void TLineSpeedEntry::SetSpeedEntryOrder()
{
    if (!m_declaration.enabled() || !m_screen)
        return;
    showLinePage(true);
    QString all;
    GetSpeedEntryOrderText(linePanel(), true, all);
    const QString chosen = ChooseListOrder(all, speedEntryOrder(), QStringLiteral("Set Speed Entry Order"));
    if (chosen.trimmed().isEmpty())
        return;
    // order() returns a reference, so this changes the screen's own value at once; the update
    // after it stores the same text in the rules table.
    m_declaration.order() = chosen;
    common::UpdateColumnForAllRows(m_declaration.rulesTable, m_declaration.orderColumn, chosen);
}

} // namespace documents
