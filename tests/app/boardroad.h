#pragma once
// What the roads over the assignment board share: the board opened from
// its menu entry under a profile typed into "Select Profile", closed after
// the road, and the views of it that scroll sideways by design.

#include "roadtest.h"

#include "core/frmmain.h"
#include "platform/ui/scheduler.h"
#include "service/board/boarddialogs.h"
#include "service/board/frmassignmentboard.h"

namespace boardroad {

class BoardScreenRoadTest : public demotest::ScreenRoadTest {
protected:
    void TearDown() override
    {
        if (service::TfrmAssignmentBoard *board = service::OpenAssignmentBoard())
            delete board;
        ScreenRoadTest::TearDown();
    }

    // "Assignment Board" from the menu, the profile typed into "Select
    // Profile" and taken with OK; the board once its saved settings are
    // back.
    service::TfrmAssignmentBoard *openBoard(const QString &profile)
    {
        onDialog(QStringLiteral("Select Profile"), [profile](QWidget *w) {
            auto *d = qobject_cast<service::TfrmSelectProfile *>(w);
            ASSERT_TRUE(d);
            fitsTheScreen(d);
            picture(d, QStringLiteral("board-selectprofile"));
            type(d->edtProfileName, profile, false);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QAction *entry = menuEntry(main->RequirementsMenu, QStringLiteral("acAssignmentBoard"));
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        EXPECT_EQ(entry->text().remove(QLatin1Char('&')), QStringLiteral("Assignment Board"));
        entry->trigger();
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Select Profile")]);
        service::TfrmAssignmentBoard *board = service::OpenAssignmentBoard();
        EXPECT_TRUE(board) << "no \"Assignment Board\"";
        if (!board)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([board] { return board->SettingsRestored(); }, 10000));
        activate(board);
        settle();
        return board;
    }

    // The time scale scrolls by design, and so does the unassigned list
    // shown: a side panel cannot hold its many columns.
    static QStringList wideViews(service::TfrmAssignmentBoard *board)
    {
        QStringList wide{QStringLiteral("Scheduler")};
        if (const service::TfrmAssignmentBoard::TUnassignedList *list = board->CurrentList())
            wide << list->View->objectName();
        return wide;
    }
};

} // namespace boardroad
