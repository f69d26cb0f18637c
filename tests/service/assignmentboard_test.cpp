// The assignment board's core as a planner uses it: opened under a
// profile, its bars and resources read through the board's datasets, the
// refresh, and the view settings kept in the profile.
#include "boardfixture.h"

#include "platform/db/dataset.h"
#include "service/board/boardsettings.h"

#include <QAction>

namespace {

using boardtest::BoardTest;
using service::TfrmAssignmentBoard;

class AssignmentBoardTest : public BoardTest {};

// The caption carries the profile, READONLY for a read-only profile, and
// the time of the last refresh.
TEST_F(AssignmentBoardTest, CaptionNamesTheProfileAndReadOnly)
{
    addBar(1, kAlex, 0, 480, 600, QStringLiteral("Winch overhaul"));
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->objectName(), "frmAssignmentBoard");
    EXPECT_TRUE(board->windowTitle().startsWith("Assignment Board [SERVICE] Last Refresh: "))
        << board->windowTitle().toStdString();
    EXPECT_EQ(barCaptions(board), QStringList{"Winch overhaul"});
    closeBoard(board);

    exec("update ASSIGNMENTPROFILE set BOARDREADONLY = 1");
    board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->windowTitle().startsWith("Assignment Board [SERVICE] READONLY Last Refresh: "))
        << board->windowTitle().toStdString();
    EXPECT_TRUE(board->Scheduler->readOnly);
}

} // namespace
