// A list repaints only what a change of its rows or of the focus makes look
// different. Whatever it leaves unpainted must still be right: after every
// change, what the window shows (its backing store, as the screen has it)
// is what the list paints when drawn afresh.
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "support/testdb.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Compares two pictures of the same grid after each of a series of changes: the pixels the window
// holds now, and the grid rendered again from nothing. A difference means that some area should
// have been repainted and was not. SetUp builds a window with a search box above a list of 80
// database rows. The single test walks through a table of changes on that one window, letting
// events settle before it takes the pictures.
constexpr int kRows = 80;

// The members are public because the changes reach them through a GridRepaintTest reference, which
// protected access from the derived test class would not allow.
class GridRepaintTest : public ::testing::Test {
public:
    void SetUp() override
    {
        database.setDatabaseName(testsupport::freshCompanyDatabase());
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("CREATE TABLE REPAINTROWS (ID INTEGER NOT NULL PRIMARY KEY, "
                                       "NAME VARCHAR(40), AMOUNT NUMERIC(15,2))"),
                        {}, &t);
        });
        // A second transaction, because in Firebird a new table can be used only after the one
        // that created it has committed.
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                       "INSERT INTO REPAINTROWS VALUES (:I, 'Row number ' || :I, :I * 1.5); "
                                       "I = I + 1; END END")
                            .arg(kRows),
                        {}, &t);
        });
        read = std::make_unique<db::Transaction>(&database, db::TransactionParams::read());
        rows = std::make_unique<db::SqlDataSet>(&database);
        rows->setTransaction(read.get());
        rows->setSelectSql(statement(QString()));

        auto *layout = new QVBoxLayout(&window);
        search = new QLineEdit(&window);
        layout->addWidget(search);
        grid = new ui::TGrid(QStringLiteral("ListGrid"), &window);
        layout->addWidget(grid, 1);
        view = grid->addTableView(QStringLiteral("DBView"));
        view->addColumn(QStringLiteral("ID"), QStringLiteral("No."), 60);
        name = view->addColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 200);
        // The sum makes the footer change with the rows as well: the row with ID 7 alone gives 7 *
        // 1.5 = 10.50, rows 20 to 22 give 94.50.
        view->addColumn(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 100)->setFooterKind(ui::SummaryKind::Sum);
        view->setDataSet(rows.get());
        rows->open();
        view->columnsChanged();
        window.resize(520, 420);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    void TearDown() override
    {
        window.hide();
        // Taken apart from the outside in: the view lets go of the data set, the data set goes
        // before the transaction it reads in, and the database closes last.
        view->setDataSet(nullptr);
        rows.reset();
        read.reset();
        database.close();
    }

    static QString statement(const QString &where)
    {
        // The condition lands between table and ordering; an empty one reads every row.
        return QStringLiteral("select ID, NAME, AMOUNT from REPAINTROWS ") + where + QStringLiteral(" order by ID");
    }

    // The rows read again under another condition, as a search reads them:
    // the list's controls off while it is closed and opened again.
    void readAgain(const QString &where)
    {
        rows->disableControls();
        rows->close();
        rows->setSelectSql(statement(where));
        rows->open();
        rows->enableControls();
    }

    static void settle()
    {
        // Several rounds, because handling one event can post another, as a layout change asks for
        // a paint.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The grid as the window's backing store holds it, and as the grid
    // paints itself from scratch.
    QImage shown() const
    {
        // The grid lies below the search box, so its rectangle is worked out in window coordinates
        // and cut from the picture of the whole window.
        const QRect area(grid->mapTo(&window, QPoint(0, 0)), grid->size());
        return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().copy(area).convertToFormat(
            QImage::Format_RGB32);
    }
    // grab() has the widget paint itself into a new pixmap, whatever the screen holds. Both
    // pictures are converted to the same format without alpha, so that comparing them compares
    // colours alone.
    QImage fresh() const { return grid->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    db::Database database;
    std::unique_ptr<db::Transaction> read;
    std::unique_ptr<db::SqlDataSet> rows;
    QWidget window;
    // This pointer and those below own nothing; the widgets belong to window through their Qt
    // parents.
    QLineEdit *search = nullptr;
    ui::TGrid *grid = nullptr;
    ui::TGridDBTableView *view = nullptr;
    ui::TGridColumn *name = nullptr;
};

struct RepaintCase {
    const char *what;
    std::function<void(GridRepaintTest &)> change;
};

TEST_F(GridRepaintTest, WhatTheListShowsIsWhatItPaintsAfreshAfterEachChange)
{
    // The order matters: each change starts from what the one before it left, so "the same search
    // again" is only that while it follows the first search.
    const RepaintCase cases[] = {
        {"a search from every row to one", [](GridRepaintTest &t) { t.readAgain(QStringLiteral("where ID = 7")); }},
        {"the same search again", [](GridRepaintTest &t) { t.readAgain(QStringLiteral("where ID = 7")); }},
        {"one row to three others",
         [](GridRepaintTest &t) { t.readAgain(QStringLiteral("where ID between 20 and 22")); }},
        {"a search finding nothing", [](GridRepaintTest &t) { t.readAgain(QStringLiteral("where ID = 0")); }},
        {"nothing to every row", [](GridRepaintTest &t) { t.readAgain(QString()); }},
        {"the focus moved into the list", [](GridRepaintTest &t) { t.view->setFocus(); }},
        {"another row made current", [](GridRepaintTest &t) { t.rows->next();
             t.rows->next(); }},
        {"the focus moved back to the search box", [](GridRepaintTest &t) { t.search->setFocus(); }},
        {"scrolled down, then read again",
         [](GridRepaintTest &t) {
             t.view->verticalScrollBar()->setValue(t.view->verticalScrollBar()->maximum());
             // Lets the scrolled list be painted before the rows change. Only 10 rows (71 to 80)
             // are then left, so the old scroll position no longer fits.
             settle();
             t.readAgain(QStringLiteral("where ID > 70"));
         }},
        {"a column widened by the user, then read again",
         [](GridRepaintTest &t) {
             t.view->horizontalHeader()->resizeSection(int(t.view->columns().indexOf(t.name)), 320);
             settle();
             t.readAgain(QStringLiteral("where ID < 4"));
         }},
        {"read again with the controls on", [](GridRepaintTest &t) {
             // Unlike readAgain(), this leaves the controls on, so the view follows the closing
             // and the opening as they happen.
             t.rows->close();
             t.rows->setSelectSql(statement(QString()));
             t.rows->open();
         }},
        {"the window made smaller, then read again",
         [](GridRepaintTest &t) {
             t.window.resize(420, 300);
             settle();
             t.readAgain(QStringLiteral("where ID = 2"));
         }},
    };
    for (const RepaintCase &c : cases) {
        c.change(*this);
        settle();
        // The window's picture is taken first, so rendering the grid afresh cannot influence it.
        const QImage onScreen = shown();
        const QImage painted = fresh();
        ASSERT_EQ(onScreen.size(), painted.size()) << c.what;
        // EXPECT lets the remaining changes run after a mismatch, and the text names the one that
        // left old pixels behind.
        EXPECT_TRUE(onScreen == painted) << "stale pixels after " << c.what;
    }
}

} // namespace
