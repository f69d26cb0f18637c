// Grid layouts per user: what a user arranges survives closing the screen
// and a restart, a stored layout the grid cannot read is reported, deleted
// and the designed layout shown, and the row routines keep users apart.
#include "uitest.h"

#include <QHeaderView>

#include "platform/ui/layoutstream.h"

namespace {

using namespace uitest;

// Runs the layout routines against stored rows and real sample screens, so a layout takes the
// whole path from header or column, through the store, to a screen opened later. Layouts are kept
// by user and key: the routines take the user from core::run().CurrentUserName, and tests switch
// that name to act as someone else. This constant is the key under which the list of the sample
// items screen is stored. Pivot grids and schedulers go the same way through a small stand-alone
// component that writes and reads its own stream.
const QString kListKey = QStringLiteral("frmSampleItemsListGridDBView");

class GridLayoutsTest : public UiTest {
protected:
    static QStringList order(ui::TGridView *view)
    {
        // Gives the field names in display order, so a column dragged to the front comes first
        // whatever its index in the view.
        QStringList names;
        for (ui::TGridColumn *c : view->orderedColumns())
            names << c->fieldName();
        return names;
    }

    // The stored list layout of another user.
    static QByteArray LoadAs(const QString &user)
    {
        // The load routine takes only a key, so the current user is swapped for the call and put
        // back before returning; callers go on as the user they were.
        const QString current = core::run().CurrentUserName;
        core::run().CurrentUserName = user;
        const QByteArray stream = common::LoadGridLayoutStream(kListKey);
        core::run().CurrentUserName = current;
        return stream;
    }

    int layoutRows(const QString &user) const
    {
        // Counts the rows of a user under every key, not only kListKey.
        return committed(QStringLiteral("select count(*) from GRIDLAYOUTS where USERNAME = '%1'").arg(user)).toInt();
    }
};

TEST_F(GridLayoutsTest, ArrangedColumnsSurviveReopenAndRestart)
{
    TfrmSampleItems *f = ShowSampleItems();
    ASSERT_TRUE(activate(f));
    const QStringList designed = order(f->DBView);
    // The user drags Description to the front and widens Quantity.
    QHeaderView *header = f->DBView->horizontalHeader();
    // moveSection() takes visual positions, so logical section 1 (DESCRIPTION) is translated
    // first. resizeSection() takes the logical index, so 2 is still QTY after the move.
    header->moveSection(header->visualIndex(1), 0);
    header->resizeSection(2, 155);
    const QStringList arranged = {QStringLiteral("DESCRIPTION"), QStringLiteral("CODE"), QStringLiteral("QTY"),
                                  QStringLiteral("PRICE"), QStringLiteral("CREATED")};
    // Makes sure the header's changes have reached the view's columns before anything is stored;
    // otherwise a later mismatch could come from either step.
    ASSERT_EQ(order(f->DBView), arranged);
    ASSERT_EQ(f->DBView->column(2)->width(), 155);
    f->close();
    // A widget given to deleteLater() goes only when its DeferredDelete event is delivered, and no
    // event loop is running here to do that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(common::GridLayoutExists(kListKey));

    TfrmSampleItems *again = ShowSampleItems();
    EXPECT_EQ(order(again->DBView), arranged);
    // The width is checked twice: on the column object, and below on the section the view really
    // shows.
    EXPECT_EQ(again->DBView->column(2)->width(), 155);
    EXPECT_EQ(again->DBView->columnWidth(2), 155);
    EXPECT_EQ(again->DBView->horizontalHeader()->visualIndex(1), 0);
    // Saving every grid of the form stores the list in grid mode without
    // the user's column filter and sorting, and with the first footer off.
    EXPECT_TRUE(again->DBView->gridMode);
    EXPECT_EQ(again->DBView->column(2)->footerKind(), ui::SummaryKind::None);

    restart();
    TfrmSampleItems *afterRestart = ShowSampleItems();
    EXPECT_EQ(order(afterRestart->DBView), arranged);
    EXPECT_EQ(afterRestart->DBView->columnWidth(2), 155);

    // Another user, and the same user on another screen, see the design.
    core::run().CurrentUserName = QStringLiteral("OTHER");
    // The user has already been switched. If this closing stored the arrangement, it would be
    // stored for OTHER, and the next check would find it instead of the design.
    closeScreens(false);
    TfrmSampleItems *otherUser = ShowSampleItems();
    EXPECT_EQ(order(otherUser->DBView), designed);
    // ADMIN does have an arrangement, but under the key of the items screen; the other screen must
    // not pick it up.
    core::run().CurrentUserName = QStringLiteral("ADMIN");
    TfrmSampleOther *otherScreen = ShowSampleOther();
    EXPECT_EQ(order(otherScreen->DBView), designed);
}

TEST_F(GridLayoutsTest, UnreadableLayoutIsDeletedAndTheDesignShown)
{
    // The length of 16 covers the 15 characters of the literal and its closing zero byte. The row
    // has to be there before the screen opens, since opening is what reads it.
    common::InsertGridLayout(kListKey, QByteArray("\x01\x02 not a layout", 16));
    TfrmSampleItems *f = ShowSampleItems();
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Failed to load Grid Layout, the layout will be reset"));
    EXPECT_EQ(ui::shownMessages().last().kind, ui::MsgKind::Information);
    EXPECT_FALSE(common::GridLayoutExists(kListKey));
    EXPECT_EQ(order(f->DBView), (QStringList{QStringLiteral("CODE"), QStringLiteral("DESCRIPTION"), QStringLiteral("QTY"),
                                             QStringLiteral("PRICE"), QStringLiteral("CREATED")}));
    // The widths are those of a user with no layout at all.
    TfrmSampleOther *fresh = ShowSampleOther();
    // The second screen has no stored layout, so its widths serve as the reference; the index is
    // printed when a column differs.
    for (int i = 0; i < f->DBView->columnCount(); ++i)
        EXPECT_EQ(f->DBView->column(i)->width(), fresh->DBView->column(i)->width()) << i;
    // Sum is the designed footer. A layout saved by closing the screen turns it off, as the test
    // above shows, so Sum here means that nothing stored was applied.
    EXPECT_EQ(f->DBView->column(2)->footerKind(), ui::SummaryKind::Sum);
}

TEST_F(GridLayoutsTest, ColumnOfAVanishedFieldIsHidden)
{
    // A layout written when the list still had a field GONE, first in line.
    {
        TfrmSampleItems *f = ShowSampleItems();
        f->DBView->addColumn(QStringLiteral("GONE"), QStringLiteral("Gone"), 90);
        // First place is chosen so that the end of the test can tell whether a hidden column keeps
        // its position.
        f->DBView->moveColumn(f->DBView->columnByFieldName(QStringLiteral("GONE")), 0);
        common::SaveGridLayout(f, f->ListGrid, f->DBView, QString());
        closeScreens(false);
    }
    TfrmSampleItems *f = ShowSampleItems();
    ui::TGridColumn *gone = f->DBView->columnByFieldName(QStringLiteral("GONE"));
    // The design has no such column, so finding it means that restoring the layout made it.
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->isVisible());
    // isColumnHidden() wants the column's index in the view, not its place on screen.
    EXPECT_TRUE(f->DBView->isColumnHidden(int(f->DBView->columns().indexOf(gone))));
    EXPECT_TRUE(f->DBView->columnByFieldName(QStringLiteral("CODE"))->isVisible());

    // Restoring the one view hides it again even when it has a caption.
    gone->setCaption(QStringLiteral("Gone"));
    gone->setVisible(true);
    common::RestoreGridLayout(f, f->ListGrid, f->DBView, QString());
    EXPECT_FALSE(gone->isVisible());
    // Hidden columns stay in orderedColumns(), and this one is still first.
    EXPECT_EQ(f->DBView->orderedColumns().first(), gone);
}

TEST_F(GridLayoutsTest, UserWithoutLayoutRightNeitherSavesNorRestores)
{
    TfrmSampleItems *f = ShowSampleItems();
    // Column 4 is CREATED; once in front, it makes ADMIN's layout easy to tell from the design,
    // which starts with CODE.
    f->DBView->moveColumn(f->DBView->column(4), 0);
    common::SaveGridLayout(f, f->ListGrid, f->DBView, QString());
    ASSERT_TRUE(common::GridLayoutExists(kListKey));
    closeScreens(false);

    core::run().CurrentUserName = QStringLiteral("NOLAYOUTS");
    // The argument is worked out first: LoadAs() turns to ADMIN and back, and only then is the row
    // inserted, under NOLAYOUTS.
    common::InsertGridLayout(kListKey, LoadAs(QStringLiteral("ADMIN")));
    TfrmSampleItems *g = ShowSampleItems();
    // CREATED would be first if the stored row had been applied.
    EXPECT_EQ(g->DBView->orderedColumns().first()->fieldName(), QStringLiteral("CODE"));
    // Gives the closing something to save; without a change, an unchanged row would prove nothing.
    g->DBView->moveColumn(g->DBView->column(3), 0);
    g->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The row stays as it was.
    EXPECT_EQ(common::LoadGridLayoutStream(kListKey), LoadAs(QStringLiteral("ADMIN")));
    core::run().CurrentUserName = QStringLiteral("ADMIN");
}

TEST_F(GridLayoutsTest, RowRoutinesNamesResetsAndTextLayouts)
{
    // The part of the key after the equals sign is the name of a saved pivot layout. Its
    // underscores are listed as spaces, so My_Sales is shown as My Sales, with a line feed after
    // each name.
    common::InsertGridLayout(QStringLiteral("frmAnalysisPivotGrid=My_Sales"), "p");
    common::InsertGridLayout(QStringLiteral("frmAnalysisPivotGrid=Stock_by_Site"), "p");
    common::InsertGridLayout(QStringLiteral("frmXAnalysisGridView"), "a");
    common::InsertGridLayout(QStringLiteral("frmXListGridDBView"), "l");
    EXPECT_EQ(common::ListSavedPivotLayoutNames(QStringLiteral("frmAnalysisPivotGrid")),
              QStringLiteral("My Sales\nStock by Site\n"));
    // The prefix is matched by case: frmAnalysis finds names in the pivot test below, while this
    // spelling finds none.
    EXPECT_EQ(common::ListSavedPivotLayoutNames(QStringLiteral("frmanalysis")), QString());

    common::UpdateGridLayout(QStringLiteral("frmXListGridDBView"), "changed");
    EXPECT_EQ(common::LoadGridLayoutStream(QStringLiteral("frmXListGridDBView")), QByteArray("changed"));

    common::SaveTextLayout(QStringLiteral("MyText"), QStringLiteral("line one\nline two\n"));
    // The text comes back with CR LF between its lines and without the line end after the last
    // one.
    EXPECT_EQ(common::LoadTextLayout(QStringLiteral("MyText")), QStringLiteral("line one\r\nline two"));
    common::SaveTextLayout(QStringLiteral("MyText"), QStringLiteral("replaced"));
    EXPECT_EQ(common::LoadTextLayout(QStringLiteral("MyText")), QStringLiteral("replaced"));
    EXPECT_EQ(common::LoadTextLayout(QStringLiteral("NoSuchText")), QString());

    // The reset keeps pivot and analysis layouts; No keeps everything.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    common::ResetUserGridLayouts(QStringLiteral("ADMIN"), true);
    // Five rows: two pivot layouts, one analysis, one list and the text layout. All are still
    // there because the answer was No.
    EXPECT_EQ(layoutRows(QStringLiteral("ADMIN")), 5);
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Are you sure you wish to reset grid layouts for ADMIN?"));
    common::ResetUserGridLayouts(QStringLiteral("ADMIN"), false);
    // With false the reset does not ask, since the answerer would still say No. The list and the
    // text layout go, which leaves 5 - 2 = 3.
    EXPECT_EQ(layoutRows(QStringLiteral("ADMIN")), 3);
    EXPECT_TRUE(common::GridLayoutExists(QStringLiteral("frmXAnalysisGridView")));
    EXPECT_FALSE(common::GridLayoutExists(QStringLiteral("frmXListGridDBView")));
    common::DeleteGridLayout(QStringLiteral("frmXAnalysisGridView"));
    EXPECT_FALSE(common::GridLayoutExists(QStringLiteral("frmXAnalysisGridView")));
}

// A component with a layout stream of its own (a pivot grid, a scheduler).
class StreamedComponent : public ui::TLayoutStreamable {
public:
    explicit StreamedComponent(QString name) : m_name(std::move(name)) {}
    QString layoutName() const override { return m_name; }
    QByteArray storeLayoutToStream() const override { return "layout:" + state.toUtf8(); }
    void restoreLayoutFromStream(const QByteArray &stream) override
    {
        // The check comes before state is touched, so a refused stream leaves the component as it
        // was; the pivot test relies on this.
        if (!stream.startsWith("layout:"))
            throw ui::LayoutError("not a layout");
        // Skips the 7 characters of the prefix.
        state = QString::fromUtf8(stream.mid(7));
    }
    QString state;

private:
    QString m_name;
};

TEST_F(GridLayoutsTest, PivotAndSchedulerLayouts)
{
    StreamedComponent pivot(QStringLiteral("PivotGrid"));
    pivot.state = QStringLiteral("rows=site");
    // The key is the form name followed by layoutName(), here frmAnalysisPivotGrid; a named layout
    // adds an equals sign and its name.
    common::SavePivotLayout(&pivot, QStringLiteral("frmAnalysis"), QString());
    pivot.state = QStringLiteral("rows=item");
    common::SavePivotLayout(&pivot, QStringLiteral("frmAnalysis"), QStringLiteral("By_Item"));
    common::SavePivotLayout(&pivot, QString(), QStringLiteral("ignored"));
    EXPECT_TRUE(common::GridLayoutExists(QStringLiteral("frmAnalysisPivotGrid")));
    EXPECT_TRUE(common::GridLayoutExists(QStringLiteral("frmAnalysisPivotGrid=By_Item")));
    EXPECT_EQ(common::ListSavedPivotLayoutNames(QStringLiteral("frmAnalysis")), QStringLiteral("By Item\n"));
    common::RestorePivotLayout(&pivot, QStringLiteral("frmAnalysis"), QString());
    EXPECT_EQ(pivot.state, QStringLiteral("rows=site"));
    // One the grid cannot read is reported and deleted.
    common::UpdateGridLayout(QStringLiteral("frmAnalysisPivotGrid=By_Item"), "garbage");
    // The text lacks the prefix, so the component throws LayoutError, and RestorePivotLayout turns
    // that into the message and the deletion.
    common::RestorePivotLayout(&pivot, QStringLiteral("frmAnalysis"), QStringLiteral("By_Item"));
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Failed to load Pivot Layout, the layout will be reset"));
    EXPECT_FALSE(common::GridLayoutExists(QStringLiteral("frmAnalysisPivotGrid=By_Item")));
    EXPECT_EQ(pivot.state, QStringLiteral("rows=site"));

    // A scheduler keeps its settings lines after its layout.
    StreamedComponent calendar(QStringLiteral("Scheduler"));
    calendar.state = QStringLiteral("week view");
    common::SaveSchedulerLayout(&calendar, 0, QStringLiteral("ShowWeekends=1"));
    // Cleared so that the state checked below can only come from the stored layout.
    calendar.state.clear();
    // Only the settings are returned, after their marker line; the component gets the part before
    // the marker, as its exact state shows.
    EXPECT_EQ(common::LoadSchedulerLayout(&calendar, 0), QStringLiteral("[ADDINFO]\rShowWeekends=1"));
    EXPECT_EQ(calendar.state, QStringLiteral("week view"));
    // Each kind has its own column; a kind with nothing saved gives nothing.
    EXPECT_EQ(common::LoadSchedulerLayout(&calendar, 1), QString());
    // Kind 0 is stored in JOBSCHEDULELAYOUT of the user's own row, and SCHEDULELAYOUT stays null.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER where USERNAME='ADMIN' and "
                                       "JOBSCHEDULELAYOUT is not null and SCHEDULELAYOUT is null")).toInt(),
              1);
}

} // namespace
