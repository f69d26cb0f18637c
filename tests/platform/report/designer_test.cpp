// The designer built up through its menus, mouse and keys, saved, opened
// again and previewed over bound rows.
#include "platform/report/designer.h"
#include "platform/report/preview.h"
#include "platform/ui/messagebox.h"
#include "previewtest.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace report;
using namespace reporttest;

namespace {

// The fixture plays the host program: it owns the layout, the rows and the session, and the
// designer works on them in place. Tests can therefore act through the designer and read the
// outcome straight from layout. A designer is a local of the test, so it is gone before the
// members it points to.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Message boxes are answered with OK at once, so none waits for a user. Their texts can
        // still be read through shownMessages.
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrOk; });
        rows = salesRows(3, false);
        session.layout = &layout;
        session.fileName = dir.filePath(QStringLiteral("Orders.fr3"));
        DesignerDataSet md;
        md.name = QStringLiteral("MD_");
        // The designer gets field names only, enough for its data tree. The rows themselves come
        // in through the preview hook.
        for (const ReportField &f : DbDataSetAdapter(*rows).fields())
            md.fields << f.name;
        session.dataSets.append(md);
        // The host prepares the designer's preview over its rows.
        session.preparePreview = [this](const Layout &l, PreparedReport *pages, QString *error) {
            // Each preview gets a new engine for the layout handed in, so nothing is left over
            // from an earlier one.
            ReportEngine engine(l);
            engine.bindDataSet(QStringLiteral("MD_"), *rows);
            // On failure pages stays untouched and the reason is in error.
            if (!engine.prepare(error))
                return false;
            *pages = engine.takePrepared();
            // The pages are taken out of the engine before this return, because the engine is
            // local and ends with the call.
            return true;
        };
    }

    // Opens a designer over the fixture's session and lets its first events run, so that widgets
    // exist and the host's show hook has been called. Set what the designer reads on opening
    // before this call. The session stays shared afterwards: a save hook set later is still used.
    std::unique_ptr<ReportDesigner> shown()
    {
        auto d = std::make_unique<ReportDesigner>(session);
        d->show();
        QCoreApplication::processEvents();
        return d;
    }

    // Finds a direct child by the exact text of its first column. A null parent gives null, so
    // calls can be nested and one check at the end covers each level.
    static QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &text)
    {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }
    static QTreeWidgetItem *top(QTreeWidget *tree, const QString &text)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == text)
                return tree->topLevelItem(i);
        return nullptr;
    }

    // Drops the data tree's item onto the canvas at Mm, as a drag would.
    static void dropOnto(ReportDesigner &d, QTreeWidgetItem *item, const QPointF &mm)
    {
        // The tree's own model makes the drag data, so the test follows the format of a real drag
        // and does not repeat it here.
        QTreeWidget *tree = d.dataTree();
        std::unique_ptr<QMimeData> mime(tree->model()->mimeData({tree->indexFromItem(item)}));
        // A failed assert leaves only this helper, not the test that called it. It also needs a
        // function returning void, which is why the helper gives no result.
        ASSERT_TRUE(mime);
        const QPoint at = d.pointOf(mm);
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(d.canvas(), &enter);
        // A drop follows only where the drag was accepted on entering. sendEvent delivers at once,
        // so the answer can be read right after it, and events on the stack are enough.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(d.canvas(), &drop);
    }

    // Gives the row of a property by the name in its first column, or -1. The value is in the
    // second.
    int rowOf(QTableWidget *t, const QString &name)
    {
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 0)->text() == name)
                return i;
        return -1;
    }

    QTemporaryDir dir;
    std::unique_ptr<db::MemTable> rows;
    Layout layout;
    // Declared after layout, to which it holds a pointer.
    DesignerSession session;
};

TEST_F(DesignerTest, ANewLayoutIsBuiltSavedOpenedAgainAndPreviewed)
{
    auto d = shown();
    // The fixture's layout has no pages, so this one was added by the designer.
    ASSERT_EQ(layout.pages.size(), 1);
    EXPECT_EQ(layout.pages[0].paper, QStringLiteral("A4"));
    EXPECT_DOUBLE_EQ(layout.pages[0].width(), 210);
    EXPECT_DOUBLE_EQ(layout.pages[0].height(), 297);
    EXPECT_FALSE(layout.pages[0].landscape);

    d->action(QStringLiteral("actBandMasterData"))->trigger();
    ASSERT_EQ(layout.pages[0].dataBands.size(), 1);
    // The band takes the session's only dataset without asking.
    EXPECT_EQ(layout.pages[0].dataBands[0].dataSet, QStringLiteral("MD_"));
    d->action(QStringLiteral("actInsertText"))->trigger();
    const ReportObject &first = layout.pages[0].dataBands[0].band.objects.at(0);
    EXPECT_EQ(first.font.family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(first.font.size, 10);

    // The strip's label names its kind and dataset.
    const QVector<DesignBand> strips = d->bands();
    ASSERT_EQ(strips.size(), 1);
    EXPECT_EQ(strips[0].kind, QStringLiteral("Master data"));
    EXPECT_EQ(strips[0].dataSet, QStringLiteral("MD_"));

    // ORDERNUMBER of MD_ dragged onto the data band.
    QTreeWidgetItem *field = child(child(top(d->dataTree(), QStringLiteral("Data")), QStringLiteral("MD_")),
                                   QStringLiteral("ORDERNUMBER"));
    ASSERT_TRUE(field);
    // Positions on the canvas count from the paper's edge, those of objects from their band. The
    // margin and this top convert between them.
    const double bandTop = strips[0].top;
    dropOnto(*d, field, QPointF(layout.pages[0].marginLeft + 60.2, bandTop + 0.4));
    ASSERT_EQ(layout.pages[0].dataBands[0].band.objects.size(), 2);
    // A copy, because the moves below change the layout and the old position is still needed to
    // aim at.
    ReportObject dropped = layout.pages[0].dataBands[0].band.objects.at(1);
    EXPECT_EQ(dropped.text, QStringLiteral("[MD_.ORDERNUMBER]"));
    EXPECT_DOUBLE_EQ(dropped.left, 60); // on the millimetre grid

    // Moved with the mouse, 5 mm right, then a step with the arrow key.
    QWidget *canvas = d->canvas();
    // A point 5 mm to the right of the object's corner and 2 mm below it, so the press lands
    // inside the object and takes hold of it.
    const QPointF centre(layout.pages[0].marginLeft + dropped.left + 5, bandTop + dropped.top + 2);
    QTest::mousePress(canvas, Qt::LeftButton, {}, d->pointOf(centre));
    QTest::mouseMove(canvas, d->pointOf(centre + QPointF(5, 0)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, d->pointOf(centre + QPointF(5, 0)));
    EXPECT_NEAR(layout.pages[0].dataBands[0].band.objects.at(1).left, 65, 0.01);
    // The arrow key moves by 1 mm, from 65 to 66. Undo below takes back only this step, so the
    // drag before it must be an undo step of its own.
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_NEAR(layout.pages[0].dataBands[0].band.objects.at(1).left, 66, 0.01);
    d->action(QStringLiteral("actUndo"))->trigger();
    EXPECT_NEAR(layout.pages[0].dataBands[0].band.objects.at(1).left, 65, 0.01);

    // The property editor: the width typed; a bad number refused.
    d->selectObject(0, 1);
    QTableWidget *props = d->properties();
    const int width = rowOf(props, QStringLiteral("Width"));
    ASSERT_GE(width, 0);
    // Setting the cell's text works like typing: the table's change signal runs the designer's
    // check before the call returns, and the layout can be read on the next line.
    props->item(width, 1)->setText(QStringLiteral("35.5"));
    EXPECT_DOUBLE_EQ(layout.pages[0].dataBands[0].band.objects.at(1).width, 35.5);
    // Lets what the edit has queued run before the next one. The row is then looked up again and
    // the old number is not used.
    QCoreApplication::processEvents();
    props->item(rowOf(props, QStringLiteral("Width")), 1)->setText(QStringLiteral("wide"));
    EXPECT_DOUBLE_EQ(layout.pages[0].dataBands[0].band.objects.at(1).width, 35.5);
    EXPECT_EQ(ui::shownMessages().constLast().text, QStringLiteral("Width must be a number of millimetres"));
    QCoreApplication::processEvents();

    // A copy from before the save, to compare with the file once the designer is gone.
    const Layout made = layout;
    EXPECT_TRUE(d->isModified());
    d->action(QStringLiteral("actFileSave"))->trigger();
    EXPECT_FALSE(d->isModified());
    // The designer edits layout in place, so it has to go before layout is replaced below.
    d.reset();

    // Opened again: the same objects at the same places.
    const Layout back = Layout::fromFile(dir.filePath(QStringLiteral("Orders.fr3")));
    ASSERT_EQ(back.pages.size(), 1);
    ASSERT_EQ(back.pages[0].dataBands.size(), 1);
    const QVector<ReportObject> &was = made.pages[0].dataBands[0].band.objects, &now = back.pages[0].dataBands[0].band.objects;
    ASSERT_EQ(now.size(), was.size());
    for (int i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].name, was[i].name);
        EXPECT_EQ(now[i].text, was[i].text);
        // Positions may be rounded on their way through the file, so they need to agree only to
        // 0.1 mm.
        EXPECT_NEAR(now[i].left, was[i].left, 0.1);
        EXPECT_NEAR(now[i].top, was[i].top, 0.1);
        EXPECT_NEAR(now[i].width, was[i].width, 0.1);
        EXPECT_NEAR(now[i].height, was[i].height, 0.1);
    }

    layout = back;
    d = shown();
    QString pagesShown;
    // Must be set up before the preview is triggered: the modal dialog holds that call until it is
    // closed, and only this callback closes it. The texts are copied out here because the dialog
    // may be gone afterwards.
    whenModal([&](QDialog *dialog) {
        auto *preview = dialog->findChild<ReportPreview *>();
        ASSERT_TRUE(preview);
        for (const PreparedItem &i : preview->pages()->pages[0].items)
            pagesShown += i.lines.join(QLatin1Char(' ')) + QLatin1Char('\n');
        dialog->accept();
    });
    d->action(QStringLiteral("actPreview"))->trigger();
    EXPECT_TRUE(pagesShown.contains(QStringLiteral("SO0001")));
    EXPECT_TRUE(pagesShown.contains(QStringLiteral("SO0003")));
}

TEST_F(DesignerTest, TheDataTreeShowsTheHostsFunctionsAndVariables)
{
    // Serves only to turn declarations into the list the session wants, and never prepares
    // anything. The braces keep the line from being read as the declaration of a function.
    ReportEngine declarations{Layout()};
    declarations.declareFunction(QStringLiteral("function GetSQLResult(SQLStatement: String): String"), QStringLiteral("Advanced"));
    const QString sortDescription = QStringLiteral(
        "Change sort order of master fields, separate multiple fields using a semicolon, report must be closed and re-run for "
        "changes to take affect");
    declarations.declareFunction(QStringLiteral("procedure SortMaster(SortBy: String)"), QStringLiteral("Advanced"), sortDescription);
    session.functions = declarations.declaredFunctions();
    // The leading space belongs to the category's name and is shown, so the lookup below has to
    // include it.
    layout.addVariable(QStringLiteral(" Custom"), QStringLiteral("Preview"), QStringLiteral("True"));
    auto d = shown();
    QTreeWidgetItem *advanced = child(top(d->dataTree(), QStringLiteral("Functions")), QStringLiteral("Advanced"));
    ASSERT_TRUE(advanced);
    QTreeWidgetItem *sql = child(advanced, QStringLiteral("function GetSQLResult(SQLStatement: String): String"));
    ASSERT_TRUE(sql);
    // The second column holds the description and stays empty for a function declared without one.
    EXPECT_TRUE(sql->text(1).isEmpty());
    QTreeWidgetItem *sort = child(advanced, QStringLiteral("procedure SortMaster(SortBy: String)"));
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->text(1), sortDescription);
    QTreeWidgetItem *custom = child(top(d->dataTree(), QStringLiteral("Variables")), QStringLiteral(" Custom"));
    ASSERT_TRUE(custom);
    EXPECT_TRUE(child(custom, QStringLiteral("Preview")));
    // Nothing here adds this variable: the designer lists the system ones itself.
    EXPECT_TRUE(child(top(d->dataTree(), QStringLiteral("System")), QStringLiteral("TotalPages")));
}

TEST_F(DesignerTest, TheHostsFileHooksAndAFailedSave)
{
    int shows = 0;
    QList<bool> saves;
    // Set before the designer is shown, or its only call would be missed.
    session.onShow = [&](DesignerControl &c) {
        ++shows;
        c.setFileEntryEnabled(ReportDesigner::FileNew, false);
        c.setFileEntryEnabled(ReportDesigner::FileNewReport, false);
        c.removeFileEntriesTagged(ReportDesigner::kRecentTag);
    };
    auto d = shown();
    QCoreApplication::processEvents();
    // The hook runs once for a showing, and further events do not bring it again.
    EXPECT_EQ(shows, 1);
    // Puts something into the layout, so that a New that did run would show up as a difference in
    // the bytes.
    d->action(QStringLiteral("actInsertText"))->trigger();
    const Layout before = layout;
    // Disabled by the host: New and New report do nothing.
    d->fileEntries().at(ReportDesigner::FileNew)->trigger();
    d->fileEntries().at(ReportDesigner::FileNewReport)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(layout.toBytes(), before.toBytes());
    for (QAction *a : d->fileEntries())
        EXPECT_NE(a->property("tag").toInt(), ReportDesigner::kRecentTag);

    // A save into a folder that cannot be written is said and the layout
    // stays changed.
    d->reload(layout, QStringLiteral("/proc/no-such-folder/Orders.fr3"));
    // Set by hand so that the flag has something to lose: the save that fails next must not clear
    // it. Under /proc no folder can be made, not even by root, so the save fails for whichever
    // user runs the test.
    d->setModified(true);
    d->action(QStringLiteral("actFileSave"))->trigger();
    EXPECT_TRUE(d->isModified());
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(ui::shownMessages().constLast().text.contains(QStringLiteral("Orders.fr3")))
        << ui::shownMessages().constLast().text.toStdString();

    // The host's save hook stores the layout itself and says so.
    session.onSave = [&](DesignerControl &, bool saveAs) {
        // The flag tells Save as from Save. Returning true means the host has stored the layout,
        // on which the designer clears its changed mark though its own file name cannot be
        // written.
        saves << saveAs;
        return true;
    };
    d->action(QStringLiteral("actFileSaveAs"))->trigger();
    EXPECT_EQ(saves, QList<bool>{true});
    EXPECT_FALSE(d->isModified());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/no-such-folder/Orders.fr3")));
}

TEST_F(DesignerTest, BandsAreAddedReorderedAndRemovedAndObjectsAligned)
{
    auto d = shown();
    d->action(QStringLiteral("actBandPageHeader"))->trigger();
    d->action(QStringLiteral("actBandMasterData"))->trigger();
    d->action(QStringLiteral("actBandMasterData"))->trigger();
    d->action(QStringLiteral("actBandGroupHeader"))->trigger();
    d->action(QStringLiteral("actBandPageFooter"))->trigger();
    QStringList kinds;
    for (const DesignBand &b : d->bands())
        kinds << b.kind;
    // The group header belongs to the data band added last, which was current at the time, and its
    // strip stands above that band's. The strips are thus 0 header, 1 first data band, 2 group, 3
    // second data band, 4 footer.
    EXPECT_EQ(kinds, (QStringList{"Page header", "Master data", "Group header", "Master data", "Page footer"}));
    // The layout is read afresh after each command: an undo step shares
    // its containers until the designer writes.
    const QString second = layout.pages[0].dataBands[1].band.name;
    // Strips and dataBands are counted separately: strip 3 is dataBands[1]. After the move it is
    // dataBands[0], and its group has come along.
    d->selectBand(3);
    d->action(QStringLiteral("actBandUp"))->trigger();
    EXPECT_EQ(layout.pages[0].dataBands[0].band.name, second);
    EXPECT_EQ(layout.pages[0].dataBands[0].groups.size(), 1);

    // Two objects aligned to the first one's left edge.
    d->selectBand(0);
    d->action(QStringLiteral("actInsertText"))->trigger();
    d->action(QStringLiteral("actInsertRectangle"))->trigger();
    d->selectObject(0, 1);
    QTableWidget *props = d->properties();
    // Moves the rectangle away from the text first, so that aligning has something to do.
    props->item(rowOf(props, QStringLiteral("Left")), 1)->setText(QStringLiteral("30"));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(layout.pages[0].pageHeader.objects[1].left, 30);
    d->selectObject(0, 0);
    // The third argument adds to the selection. The object selected first gives the edge, so the
    // order of these two calls matters.
    d->selectObject(0, 1, true);
    d->action(QStringLiteral("actAlignLeft"))->trigger();
    EXPECT_DOUBLE_EQ(layout.pages[0].pageHeader.objects[1].left, layout.pages[0].pageHeader.objects[0].left);

    // The footer is still strip 4, since the move only changed places among the strips between
    // header and footer.
    d->selectBand(4);
    d->action(QStringLiteral("actBandRemove"))->trigger();
    // A page has its footer as a fixed member, so removing the band empties it, whereas data bands
    // are entries in a list.
    EXPECT_TRUE(layout.pages[0].pageFooter.isEmpty());
    EXPECT_EQ(d->bands().size(), 4);
}

} // namespace
