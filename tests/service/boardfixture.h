#pragma once
// Shared set-up of the assignment board's tests: a company copy with the
// profile SERVICE (the administrator's default) over Alex Field, Jo Bench
// and the van, the rows a test adds (resources, bars), and the board
// opened as the user opens it: "Select Profile" answered, then waited for
// until its saved settings are back.

#include "../crm/masterstest.h"

#include "platform/ui/scheduler.h"
#include "service/board/frmassignmentboard.h"

namespace boardtest {

class BoardTest : public masterstest::MastersTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr qint64 kAlex = 9001;
    static constexpr qint64 kJo = 9002;
    static constexpr qint64 kVan = 9003;

    // A resource of the profile (active, schedulable).
    void addResource(qint64 Id, const QString &Name, const QString &Type);
    // A bar of a resource from Start to Finish (minutes from midnight of
    // today plus Day), its assignment header too; answers the bar's key.
    qint64 addBar(qint64 AssignmentId, qint64 ResourceId, int Day, int Start, int Finish,
                  const QString &Subject = QString(), const QVariantMap &Columns = {});
    // A bar at exact times (date-times of today plus Day, as "hh:mm").
    qint64 addBarAt(qint64 AssignmentId, qint64 ResourceId, int StartDay, const QString &StartTime, int FinishDay,
                    const QString &FinishTime, const QString &Subject);

    // Opens the board as the menu does, choosing Profile in "Select
    // Profile" (OK), and waits until its settings are restored. Null when
    // nothing opened.
    service::TfrmAssignmentBoard *openBoard(const QString &Profile = QStringLiteral("SERVICE"));
    // Closes the board as the user does (its settings saved) and lets it go.
    void closeBoard(service::TfrmAssignmentBoard *Board);

    // The bars shown, by their captions, sorted.
    static QStringList barCaptions(service::TfrmAssignmentBoard *Board);
    // The bar of a key; -1 when not shown.
    static int barOf(service::TfrmAssignmentBoard *Board, qint64 Key);
    // The names of the resources shown, in their order.
    static QStringList shownResources(service::TfrmAssignmentBoard *Board);
    // The index of a resource by name; -1 none.
    static int resourceOf(service::TfrmAssignmentBoard *Board, const QString &Name);
};

} // namespace boardtest
