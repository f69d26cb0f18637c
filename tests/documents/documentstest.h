#pragma once
// Shared set-up of the document routines' tests: the item screens' fixture
// (a company copy with an administrator signed in, modal windows answered by
// timers, messages recorded) and what the document tests often do.

#include "../items/itemstest.h"

#include "common/draglist.h"
#include "core/maindm.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

namespace documentstest {

// The drag-and-drop items list as its window shows it: a view tagged 1004
// over the rows of Sql (SYSUNIQUEID and ITEMCODE), its first Selected rows
// selected.
struct DragListOfItems {
    DragListOfItems(const QString &Sql, int Selected) : items(core::dmModule()->IBDatabase)
    {
        items.setSelectSql(Sql);
        items.setTransaction(core::dmModule()->ReadTransaction);
        items.open();
        list = grid.addTableView(QStringLiteral("DBView"));
        list->setTag(common::kDragListViewTag);
        list->addColumn(QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"));
        list->setDataSet(&items);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        for (int row = 0; row < Selected; ++row)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    db::SqlDataSet items;
    ui::TGrid grid{QStringLiteral("cxGridDragList")};
    ui::TGridDBTableView *list = nullptr;
};

class DocumentsTest : public itemstest::ItemsTest {
protected:
    // Rows written through the test's own attachment, then visible to the
    // module's read transaction.
    void rows(const QStringList &statements)
    {
        for (const QString &sql : statements)
            exec(sql);
        refreshReads();
    }

    static void refreshReads()
    {
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }

    // One company option, written and read again as the program does.
    void setOption(const QString &column, const QString &value)
    {
        if (committed(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt() == 0)
            exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('T')"));
        exec(QStringLiteral("update SYSTEMMASTER set %1 = :V").arg(column), {{QStringLiteral("V"), value}});
        refreshReads();
        core::LoadSystemSettings();
    }

    // Statements the module's connection has executed so far.
    static quint64 executed() { return core::dmModule()->IBDatabase->statementCounts().executed; }
};

} // namespace documentstest
