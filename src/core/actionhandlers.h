#pragma once
// The own handlers of the actions of MainActions: what runs when the
// dispatch leaves an action unhandled. Nearly every handler opens a screen
// through its open routine with empty keys (core/screenregistry.h); the
// code tables open the Types editor and the attachment commands the notes,
// documents and images screens for their owner kind. The handlers below
// carry logic of their own.

#include <QString>
#include <functional>

namespace ui {
class TActionList;
}

namespace core {

// Gives every action of the list that has one its handler. Errors that a
// handler raises are shown as error messages (a silent abort shows none).
void InstallActionHandlers(ui::TActionList &list);

// What the handlers need of the main window, filled by the main window
// while it exists (InstallMainWindowServices). A member left unset does
// nothing (and answers false), so the handlers run without a main window.
// The user's desktop is asked through core/desktophost.h.
struct ActionHandlerServices {
    // The main window's bar layout.
    std::function<void()> SaveQuickLaunchLayout;
    // The main window's information bar; Reconnected after a return to the
    // previous company.
    std::function<void(bool Reconnected)> UpdateMainInfoBar;
    // The main window's alert timer and its desktop-views timer (1,500 ms).
    std::function<void()> StartDesktopTimers;
    // True when this is the only connection to the company database; tells
    // the user otherwise when asked to.
    std::function<bool(bool ShowMessage)> CheckExclusiveDatabaseUse;
};
ActionHandlerServices &actionHandlerServices();

// The open-file dialog of the program: the file chosen, empty when
// cancelled. The filter is written "Text|*.txt|All|*.*".
QString PromptOpenFile(const QString &Title, const QString &Filter, const QString &DefaultExt = QString(),
                       const QString &Folder = QString());

// --- handlers with logic of their own
void acHelpContentsExecute();
// The compiled help file of the Help menu entry, by its file name.
void OpenHelpFile(const QString &FileName);
void acAPIDocExecute();
// The maker's release notes of this version: the maker's web address, then
// "/releasenotes_", the version and ".pdf"; empty while no address is set.
QString ReleaseNotesAddress();
// Help > Release Notes: the document opened, or said plainly that no
// address is set.
void OpenReleaseNotes();
// Said when a command needs the maker's web address and none is set.
extern const char *const kNoMakerWebAddress;
void acArchiveViewExecute();
void acSwitchUserExecute();
void acChangeCompanyExecute();
void acChangePasswordExecute();
void acRequiredOrdersExecute();
void acMassRentalAvailabilityExecute();
void acPOSExecute();
void acOptimiseDatabaseExecute();
void acTarvaneHotFixExecute();

} // namespace core
