// The count of users over the server's attachments, as the exclusive-use
// check reads it: each run once, the services and the automation programs
// apart, every data-screens copy together as one.
#include "core/sessions.h"

#include <gtest/gtest.h>

namespace {

// Builds an attachment made over the network. A sessionOf of 0 makes it a run of its own; any
// other value is the id of the attachment whose run it belongs to.
core::MonitoredAttachment attached(qint64 id, const char *process, qint64 sessionOf = 0, const char *user = "SYSDBA")
{
    core::MonitoredAttachment a;
    a.id = id;
    a.process = QLatin1String(process);
    a.user = QLatin1String(user);
    a.remote = true;
    a.sessionOf = sessionOf;
    return a;
}

TEST(CountAttachedUsersTest, EachRunOnceServicesApartDataScreensAsOne)
{
    const char *desk = "/opt/tarvane/tarvane";
    // Has neither a process name nor the remote mark. It is expected to count, unlike a remote
    // attachment whose name is empty.
    core::MonitoredAttachment embedded;
    embedded.id = 90;
    core::MonitoredAttachment server;
    server.id = 91;
    server.system = true;
    // The types map an attachment id to the kind of its run, and an id without an entry still
    // counts as a user. In the web service row 6, 7 and 8 point to 5 and are left out with it,
    // which leaves 1. In the next row 5 is not attached, so 6 and 7 count by themselves: 1 + 2 =
    // 3. Three data-screens copies add one to the desktop, giving 2.
    const struct {
        const char *what;
        QList<core::MonitoredAttachment> attachments;
        QHash<qint64, QString> types;
        bool excludeServices;
        int users;
    } cases[] = {
        {"two desktops and a queue service",
         {attached(1, desk), attached(2, desk), attached(3, desk)},
         {{1, "Tarvane User"}, {2, "Tarvane User"}, {3, "Queue Services"}},
         true,
         2},
        {"the same, services counted", {attached(1, desk), attached(2, desk), attached(3, desk)},
         {{3, "Queue Services"}}, false, 3},
        {"a desktop and a web service with its worker and verifiers",
         {attached(1, desk), attached(5, desk), attached(6, desk, 5), attached(7, desk, 5), attached(8, desk, 5)},
         {{1, "Tarvane User"}, {5, "Web Services"}},
         true,
         1},
        {"attachments naming a run that is gone count as users",
         {attached(1, desk), attached(6, desk, 5), attached(7, desk, 5)},
         {{1, "Tarvane User"}},
         true,
         3},
        {"a desktop and three data-screens copies",
         {attached(1, desk), attached(2, "/opt/tarvane/datascreens"), attached(3, "/opt/tarvane/datascreens"),
          attached(4, "C:\\Tarvane\\DataScreens.EXE")},
         {{1, "Tarvane User"}, {2, "Tarvane User"}},
         true,
         2},
        {"nobody: the reporting login, the automation program, a remote program without a name, the server",
         {attached(1, desk), attached(2, desk, 0, "REPORTING"), attached(3, "/opt/tarvane/tarvaneapi"),
          attached(4, "C:\\Tarvane\\TarvaneAPI.exe"), attached(5, ""), server},
         {},
         true,
         1},
        {"an embedded attachment is a program", {attached(1, desk), embedded}, {}, true, 2},
    };
    // The description names the failing row, and the remaining rows still run.
    for (const auto &c : cases)
        EXPECT_EQ(core::CountAttachedUsers(c.attachments, c.types, c.excludeServices), c.users) << c.what;
}

} // namespace
