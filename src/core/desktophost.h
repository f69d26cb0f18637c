#pragma once
// The user's desktop on the main window as the log-in, the switch of user
// and the change of company ask it: the tiles, the desktop views, the
// workflow canvas.
// Each answers false when it could not do what was asked.
//
// The log-in and the changes of user and company refresh the desktop as
// part of their own work; nobody asked for it by hand, so they do it only
// while a desktop is installed (installedDesktopHost) and stay quiet
// otherwise. A call through desktopHost() without one tells the user.

#include <QString>

class QAction;
class QGraphicsScene;

namespace core {

class DesktopHost {
public:
    virtual ~DesktopHost() = default;
    // Stores the arrangement of the user's tiles (USERMASTER.DESKTOPTILES).
    virtual bool SaveDesktopTiles() = 0;
    // Reloads the desktop tiles when tiles are shown.
    virtual bool ReloadDesktopTiles() = 0;
    // (Re)builds the tiles of the user's collection; with ResetCollection
    // the database rebuilds the collection from its template first.
    virtual bool LoadTiles(bool ResetCollection) = 0;
    // A menu entry clicked while an assign mode is on: records it as the
    // action reference of a tile or workflow object.
    virtual bool RecordAssignedEntry(QAction *Entry) = 0;
    // Stops the desktop views' timers and empties the views.
    virtual bool CloseDesktopViews() = 0;
    // The desktop pages the user's settings allow, and the opening page.
    virtual bool SetDesktopTabs() = 0;
    // Rebuilds the workflow bar and the current workflow file.
    virtual bool GenerateWorkflowButtons() = 0;
    // Loads the workflow canvas: File (when not blank) becomes the current
    // workflow file first.
    virtual bool LoadWorkflow(const QString &File);
    // Assigns an action reference to the workflow object the object pop-up
    // remembered, and ends the workflow assign mode.
    virtual bool EditFlexObject(const QString &Reference);
    // Draws the workflow file into the scene as the workflow canvas shows
    // it; false when the file cannot be read as a workflow (or there is no
    // canvas to read it with).
    virtual bool LoadWorkflowDrawing(const QString &Path, QGraphicsScene &Scene)
    {
        Q_UNUSED(Path);
        Q_UNUSED(Scene);
        return false;
    }
};

inline const QString kDesktopUnavailable = QStringLiteral("The desktop is not available yet");

DesktopHost &desktopHost();
// The installed desktop, or null while there is none.
DesktopHost *installedDesktopHost();
// Null restores the null provider.
void installDesktopHost(DesktopHost *host);
bool desktopHostInstalled();

} // namespace core
