#pragma once
// The announcements of the maker to the users of a company: news items in
// table ANNOUNCEMENTS, each read or unread; the main window's
// btnAnnouncement shows how many are unread and opens "Tarvane
// Announcements" (open routine ShowAnnouncements).

#include <QString>

namespace core {

// The number of unread announcements (ANNOUCEMENTREAD<>1); true when above
// zero. 0 when the company database has no table ANNOUNCEMENTS.
bool CountUnreadAnnouncements(int &count);
// Captions the main window's btnAnnouncement: "Tarvane Announcements"
// below 1 (in the plain style), "1 Unread Announcement", else the count
// and " Unread Announcements" (in bold). Nothing without the main window
// or a user logged in.
void UpdateAnnouncementButton(int count);
// The caption of the button for the count.
QString AnnouncementButtonCaption(int count);
// Whether an announcement "Tarvane Halvern Site" exists: the Help menu then
// offers the companion product's site. False without the table.
bool HasHalvernSiteAnnouncement();

} // namespace core
