#pragma once
// Shared set-up of the document routines' tests: the item screens' fixture
// (a company copy with an administrator signed in, modal windows answered by
// timers, messages recorded) and what the document tests often do.

#include "../items/itemstest.h"

#include "common/draglist.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/os/printers.h"
#include "platform/ui/dbgrid.h"
#include "reporting/reportingservices.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QTest>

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

// While it lives, outputs run through the program's own output host on a
// computer without a printer.
struct ProgramOutputsWithoutPrinter {
    ProgramOutputsWithoutPrinter()
    {
        core::installOutputHost(&reporting::outputHost());
        os::setPrinterNamesSource([] { return QStringList(); });
    }
    ~ProgramOutputsWithoutPrinter()
    {
        os::setPrinterNamesSource({});
        core::installOutputHost(nullptr);
    }
    ProgramOutputsWithoutPrinter(const ProgramOutputsWithoutPrinter &) = delete;
    ProgramOutputsWithoutPrinter &operator=(const ProgramOutputsWithoutPrinter &) = delete;
};

class DocumentsTest : public itemstest::ItemsTest {
protected:
    // Lets the screens' queued events and short timers run.
    static void settle(int rounds = 15)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // A new company's own output of that name: its row from the seed file
    // and its layout file in the reports folder.
    void useSeedOutput(const QString &Output, const QString &LayoutFile)
    {
        useShippedOutput(Output, LayoutFile, QStringLiteral("/seed/outputs.sql"), QStringLiteral("/seed/Reports/"));
    }
    // The same from the demo company's file and layouts.
    void useDemoOutput(const QString &Output, const QString &LayoutFile)
    {
        useShippedOutput(Output, LayoutFile, QStringLiteral("/demo/demo.sql"), QStringLiteral("/demo/Reports/"));
    }
    void useShippedOutput(const QString &Output, const QString &LayoutFile, const QString &SqlFile,
                          const QString &Layouts)
    {
        if (committed(QStringLiteral("select count(*) from OUTPUTMASTER where OUTPUTNAME = :N"),
                      {{QStringLiteral("N"), Output}})
                .toInt()
            == 0) {
            QFile seed(testsupport::schemaDir() + SqlFile);
            ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
            const QString all = QString::fromUtf8(seed.readAll());
            const qsizetype at = all.indexOf(QStringLiteral("VALUES ('%1', 0").arg(Output));
            ASSERT_GE(at, 0) << Output.toStdString();
            const qsizetype from = all.lastIndexOf(QStringLiteral("INSERT INTO OUTPUTMASTER"), at);
            const qsizetype to = all.indexOf(QStringLiteral(");"), at);
            exec(all.mid(from, to + 1 - from));
            refreshReads();
        }
        const QString reports = core::run().AppPath + QStringLiteral("Reports/");
        QDir().mkpath(reports);
        QFile::remove(reports + LayoutFile);
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + Layouts + LayoutFile, reports + LayoutFile));
    }

    // Text typed into an editor key by key, the events processed between
    // keys (its text selected first, so that it is replaced), then Enter.
    static void typeAndEnter(QWidget *Edit, const QString &Text)
    {
        ASSERT_TRUE(Edit);
        if (auto *line = qobject_cast<QLineEdit *>(Edit))
            line->selectAll();
        for (const QChar c : Text) {
            QTest::keyClick(Edit, c.toLatin1());
            settle(1);
        }
        QTest::keyClick(Edit, Qt::Key_Return);
        settle();
    }

    // Types Text into the field's cell of the current row of the grid under
    // Screen that shows Rows, as a user does: a list cell's item chosen
    // with the arrow keys (typed where the list takes typing), an empty
    // text emptying the cell; Enter leaves it.
    static void typeIntoGridCell(QWidget *Screen, db::DataSet &Rows, const char *Field, const QString &Text)
    {
        ui::TGridDBTableView *view = nullptr;
        for (ui::TGridDBTableView *v : Screen->findChildren<ui::TGridDBTableView *>())
            if (v->dataSet() == &Rows && v->isVisible())
                view = v;
        ASSERT_NE(view, nullptr) << "no grid on the screen shows the rows of " << Field;
        const int at = columnOf(view, QLatin1String(Field));
        ASSERT_GE(at, 0) << Field;
        const int row = Rows.recNo();
        if (Text.isEmpty()) {
            clearCell(view, row, at);
        } else if (view->columnByFieldName(QLatin1String(Field))->propertiesAt(row).kind == ui::EditorKind::Combo) {
            const QModelIndex cell = view->model()->index(row, at);
            view->setFocus();
            view->setCurrentIndex(cell);
            view->edit(cell);
            auto *combo = qobject_cast<QComboBox *>(view->indexWidget(cell));
            ASSERT_NE(combo, nullptr) << "no list in the cell of " << Field;
            if (combo->isEditable()) {
                combo->lineEdit()->selectAll();
                QTest::keyClicks(combo->lineEdit(), Text);
            } else {
                const int item = combo->findText(Text);
                ASSERT_GE(item, 0) << Text.toStdString() << " is not offered in " << Field;
                while (combo->currentIndex() != item)
                    QTest::keyClick(combo, combo->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
            }
            QTest::keyClick(combo, Qt::Key_Return);
        } else {
            typeIntoCell(view, row, at, Text);
        }
        settle();
    }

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

    // A click on the grid's row whose Field shows Value, as the user picks
    // a row; false when no row shows it.
    static bool clickRowShowing(ui::TGridDBTableView *View, const char *Field, const QString &Value)
    {
        const int column = int(View->columns().indexOf(View->columnByFieldName(QLatin1String(Field))));
        for (int row = 0; row < View->model()->rowCount(); ++row) {
            const QModelIndex at = View->model()->index(row, column);
            if (at.data().toString() != Value)
                continue;
            View->scrollTo(at);
            QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(at).center());
            for (int i = 0; i < 12; ++i) {
                QCoreApplication::processEvents();
                QTest::qWait(10);
            }
            return true;
        }
        return false;
    }
};

} // namespace documentstest
