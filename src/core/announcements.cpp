#include "announcements.h"

namespace core {

// Counts ANNOUNCEMENTS rows not yet read (0 when the table is missing).
// Built with the announcements screen; until then there are none.
bool CountUnreadAnnouncements(int &count)
{
    count = 0;
    return false;
}

// Captions the main window's btnAnnouncement ("Tarvane Announcements",
// "1 Unread Announcement", n " Unread Announcements"). Built with the
// main window's information bar.
void UpdateAnnouncementButton(int count)
{
    Q_UNUSED(count);
}

} // namespace core
