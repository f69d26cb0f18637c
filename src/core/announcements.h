#pragma once
// The announcements of the maker to the users of a company.

namespace core {

// The number of unread announcements; true when above zero.
bool CountUnreadAnnouncements(int &count);
// Captions the main window's announcement button with the count.
void UpdateAnnouncementButton(int count);

} // namespace core
