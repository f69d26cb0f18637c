/*
 * Shows an in-memory table as a grid of selectable rows and keeps a running total over them. The
 * table's own events drive it: a field change runs the page's rules and queues a post, beforePost
 * lets the declaration refuse the row against the total it would produce, and afterPost books the
 * difference. updateSelected then stores the open row and writes the selection to the database in
 * one unit of work. The total is kept by differences, so m_countedBefore must hold what the
 * current row last contributed.
 */
#include "documents/selectionpage.h"

#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QMetaObject>

namespace documents {

TSelectionPage::TSelectionPage(const SelectionPageDecl &Decl, db::MemTable *Table, QWidget *parent)
    : QWidget(parent), m_decl(Decl), m_table(Table)
{
    setObjectName(Decl.name);
    auto *layout = new QVBoxLayout(this);
    m_header = new QVBoxLayout;
    layout->addLayout(m_header);
    m_buttons = new QHBoxLayout;
    layout->addLayout(m_buttons);
    m_grid = new ui::TGrid(Decl.grid, this);
    m_view = m_grid->addTableView(Decl.view);
    m_view->columnSorting = false;
    m_view->gridMode = false;
    m_view->setDataSet(m_table);
    for (const ui::ColumnDecl &c : Decl.columns) {
        ui::TGridColumn *column = m_view->addColumn(c.field, c.caption, c.width, c.tag);
        column->properties = c.properties;
        column->setVisible(c.visible);
        // A column can be edited only if its own declaration allows it and its field is listed in
        // editable.
        column->readOnly = c.readOnly || !Decl.editable.contains(c.field);
        if (c.field == Decl.selectField) {
            column->properties.kind = ui::EditorKind::CheckBox;
            column->properties.postImmediately = true;
        }
    }
    layout->addWidget(m_grid, 1);

    // What the row counted when it was last stored.
    m_table->beforeEdit = [this](db::DataSet &row) {
        m_countedBefore = m_decl.counted ? m_decl.counted(row) : db::Decimal(0);
    };
    // A new row has contributed nothing yet, so its whole amount counts as the difference.
    m_table->beforeInsert = [this](db::DataSet &) { m_countedBefore = db::Decimal(0); };
    m_table->onFieldChange = [this](db::DataSet &row, db::Field &field) {
        // The fieldChanged rule may set other fields of the row, which raises this event again.
        // The flag stops that recursion, and the destructor of Lower clears it even when a rule
        // throws.
        if (m_inRules)
            return;
        m_inRules = true;
        struct Lower {
            bool &flag;
            ~Lower() { flag = false; }
        } lower{m_inRules};
        if (m_decl.fieldChanged)
            m_decl.fieldChanged(row, field.name());
        // A change the user made is stored at once, once the editor that
        // made it is done.
        if (m_decl.editable.contains(field.name()))
            postSoon();
    };
    m_table->beforePost = [this](db::DataSet &row) {
        if (!m_decl.storing)
            return;
        const db::Decimal counted = m_decl.counted ? m_decl.counted(row) : db::Decimal(0);
        // The rule sees the total as it would be after the post. With a total of 100 and a row
        // going from 30 to 45, it is given 100 + 45 - 30 = 115.
        const QString refusal = m_decl.storing(row, m_total + counted - m_countedBefore);
        if (!refusal.isEmpty())
            throw core::RecordRefused(refusal);
    };
    m_table->afterPost = [this](db::DataSet &row) {
        const db::Decimal counted = m_decl.counted ? m_decl.counted(row) : db::Decimal(0);
        // Moving m_countedBefore along with the total keeps the same difference from being booked
        // twice.
        if (!(counted == m_countedBefore)) {
            m_total += counted - m_countedBefore;
            m_countedBefore = counted;
            emit totalChanged();
        }
        if (m_decl.stored)
            m_decl.stored(row);
    };
}

void TSelectionPage::postSoon()
{
    // Several changes before the event loop runs share one queued post.
    if (m_postQueued)
        return;
    m_postQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before posting, so a change made during the post can queue another one. If
            // the row was stored in the meantime, the editing test makes this a no-op.
            m_postQueued = false;
            if (m_table->isEditing())
                core::RunHandler([this] { m_table->post(); });
        },
        Qt::QueuedConnection);
}

// Only sets the counters to zero; rows already in the table are not added up again.
void TSelectionPage::resetTotal()
{
    m_total = db::Decimal(0);
    m_countedBefore = db::Decimal(0);
    emit totalChanged();
}

// Looks at rows the grid's filter hides as well, and reads by index so the current row does not
// move.
bool TSelectionPage::hasSelection() const
{
    for (int r = 0; r < m_table->recordCount(); ++r)
        if (m_table->valueAt(r, m_decl.selectField).toBool())
            return true;
    return false;
}

bool TSelectionPage::storeCurrentRow()
{
    if (!m_table->isActive() || !m_table->isEditing())
        return true;
    // Only a refusal is turned into a message and false; other exceptions go on to the caller.
    try {
        m_table->post();
    } catch (const core::RecordRefused &refused) {
        core::ShowMessageDialog(refused.text(), core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    return true;
}

QList<int> TSelectionPage::shownRows() const
{
    QList<int> rows;
    for (int r = 0; r < m_table->recordCount(); ++r)
        if (m_view->rowPassesFilter(r))
            rows << r;
    return rows;
}

void TSelectionPage::inOneRepaint(const std::function<void()> &Work)
{
    const int current = m_table->recNo();
    m_table->disableControls();
    struct Restore {
        TSelectionPage *page;
        int row;
        // Being a destructor, this also runs when Work throws, so controls are enabled again in
        // either case. The move back is skipped if a row is still in edit or the old position no
        // longer exists.
        ~Restore()
        {
            db::MemTable *t = page->m_table;
            if (row >= 0 && row < t->recordCount() && !t->isEditing())
                t->moveTo(row);
            t->enableControls();
        }
    } restore{this, current};
    Work();
}

void TSelectionPage::selectAll(bool Select)
{
    if (!storeCurrentRow())
        return;
    inOneRepaint([this, Select] {
        // Only rows that pass the filter are changed, and their indexes are collected once before
        // the first change.
        for (int r : shownRows()) {
            m_table->moveTo(r);
            // Rows already in the wanted state are skipped, so their storing and stored rules do
            // not run.
            if (m_table->fieldByName(m_decl.selectField).value().toBool() == Select)
                continue;
            m_table->edit();
            m_table->fieldByName(m_decl.selectField).setValue(Select);
            m_table->post();
        }
    });
}

bool TSelectionPage::updateSelected(db::Transaction *Transaction)
{
    if (!storeCurrentRow())
        return false;
    if (!hasSelection()) {
        core::ShowMessageDialog(kSelectAtLeastOneLine, core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    // Rows another workstation changed while this one waited for them are
    // written once more, against what it committed: the database then
    // takes or refuses them as they stand now.
    for (int attempt = 0;; ++attempt) {
        try {
            // Each attempt has its own unit of work, and the commit lies inside the try so that a
            // conflict raised there is retried too. The update rule can run twice and must allow
            // for that.
            db::UnitOfWork unit(Transaction);
            if (m_decl.update)
                m_decl.update(unit);
            unit.commit();
            return true;
        } catch (const db::DbError &e) {
            const bool conflict = e.kind() == db::ErrorKind::UpdateConflict || e.kind() == db::ErrorKind::Deadlock
                                  || e.kind() == db::ErrorKind::LockConflict;
            // Only a conflict on attempt 0 goes round again; one on attempt 1, or any other
            // database error, is shown and ends in false.
            if (conflict && attempt == 0)
                continue;
            core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
            return false;
        }
    }
}

} // namespace documents
