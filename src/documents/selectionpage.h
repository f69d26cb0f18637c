#pragma once
// The selection page of a document screen: rows in a db::MemTable that the
// user ticks (its SelectLine box) and fills in before one update writes the
// ticked ones (a payment's invoices, a bank deposit's payments). What every
// such page does is here once; a screen declares its columns and hooks:
//
// - the grid over the table: the declared editable columns (the box among
//   them) take the focus, the others are read-only;
// - every change of a cell, a tick included, is stored in its row at once:
//   the fieldChanged hook applies the screen's rules to the row in edit,
//   the storing hook checks it (a refusal shows its text, and the row stays
//   in edit with what was typed), then the row is posted and the stored
//   hook runs;
// - the total of the rows (the counted hook's amount of each) is kept by
//   difference as each row is stored, never summed again;
// - "select all" and "de-select all" tick or untick every row that the
//   grid's filter shows (all rows without a filter) in the grid's order,
//   each through the rules above and stored before the next, then return
//   to the row that was current, with one repaint after the loop;
// - the update: with no row ticked "Please select at least one line";
//   otherwise the update hook writes in one db::UnitOfWork of the given
//   transaction, committed once. A failure rolls everything back, shows
//   the database's text and keeps the rows and their ticks for a retry; a
//   conflict with another workstation's committed work is written once
//   more first, so that the database judges the rows against it.

#include "platform/db/decimal.h"
#include "platform/ui/screenform.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace db {
class DataSet;
class MemTable;
class Transaction;
class UnitOfWork;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace documents {

struct SelectionPageDecl {
    QString name;                // the page's object name ("tsApplyInvoices")
    QString grid = QStringLiteral("cxGridSelection");
    QString view = QStringLiteral("DBViewSelection");
    QString selectField = QStringLiteral("SelectLine");
    QList<ui::ColumnDecl> columns;
    // The columns that take the focus and can be edited (the box among them).
    QStringList editable;
    // What a row counts towards the page's total.
    std::function<db::Decimal(db::DataSet &row)> counted;
    // The user changed Field of the row (in edit): the screen's rules.
    std::function<void(db::DataSet &row, const QString &field)> fieldChanged;
    // The row about to be stored, TotalAfter the total with it stored as it
    // is: blank accepts it, a text refuses it.
    std::function<QString(db::DataSet &row, const db::Decimal &totalAfter)> storing;
    // After a row was stored (the total already follows it).
    std::function<void(db::DataSet &row)> stored;
    // Writes the ticked rows in the unit of work.
    std::function<void(db::UnitOfWork &unit)> update;
};

inline const QString kSelectAtLeastOneLine = QStringLiteral("Please select at least one line");

class TSelectionPage : public QWidget {
    Q_OBJECT
public:
    TSelectionPage(const SelectionPageDecl &Decl, db::MemTable *Table, QWidget *parent = nullptr);

    db::MemTable *table() const { return m_table; }
    ui::TGridDBTableView *view() const { return m_view; }
    // Above the grid: the screen's own read-only figures.
    QVBoxLayout *headerArea() const { return m_header; }
    // Beside the grid's top: the screen's buttons.
    QHBoxLayout *buttonArea() const { return m_buttons; }

    // The total of the rows as stored.
    db::Decimal total() const { return m_total; }
    // Forgets the total (an emptied table); the rows added afterwards count
    // as they are stored.
    void resetTotal();
    bool hasSelection() const;

    // Stores the current row when it is being edited (false: refused, the
    // user has been told why).
    bool storeCurrentRow();
    // Ticks (Select) or unticks every row the grid shows, in its order.
    void selectAll(bool Select);
    // Runs Work over the table with one repaint at its end, returning to
    // the row that was current.
    void inOneRepaint(const std::function<void()> &Work);
    // The update of the ticked rows in one unit of work of Transaction;
    // false when nothing was written (the user has been told why).
    bool updateSelected(db::Transaction *Transaction);
    // The rows the grid's filter shows (every row without one), in the
    // grid's order.
    QList<int> shownRows() const;

signals:
    void totalChanged();

private:
    void postSoon();
    SelectionPageDecl m_decl;
    db::MemTable *m_table = nullptr;
    ui::TGrid *m_grid = nullptr;
    ui::TGridDBTableView *m_view = nullptr;
    QVBoxLayout *m_header = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    db::Decimal m_total;
    db::Decimal m_countedBefore;
    bool m_postQueued = false;
    bool m_inRules = false;
};

} // namespace documents
