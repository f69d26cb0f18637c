#pragma once
// The desktop's shell as the program uses it, and a few facts of this
// workstation.
//
// Opening hands one address to the handler the desktop has for it
// (QDesktopServices, which starts the desktop's opener with an argument
// list); nothing ever passes through a command interpreter. What reaches
// here often comes from data that users type (links on tiles and grids,
// attachments, document paths), so only these are opened:
//   - web addresses (http, https) and mail addresses (mailto);
//   - folders, and files that cannot run: a program, a script, a desktop
//     launcher (.desktop) or any file with an execute bit is refused, and
//     so is a file whose first bytes mark it as a program ("#!" or ELF),
//     whatever its name says.
// Every other scheme is refused. A symbolic link is judged by its target.

#include <QString>
#include <QUrl>
#include <functional>

namespace os {

enum class OpenStatus {
    Opened,
    FileNotFound,  // the file is missing, its folder exists
    PathNotFound,  // the folder is missing too
    AccessDenied,  // the file may not be read
    NoAssociation, // the desktop has no handler (or none for the verb)
    Refused        // a program, a script or an address of another scheme
};

struct OpenResult {
    OpenStatus status = OpenStatus::Opened;
    // For a refusal: the sentence that says why, naming the target.
    QString message;
    // What the desktop was given (empty unless opened).
    QUrl url;

    bool opened() const { return status == OpenStatus::Opened; }
    // The shell's number for the failure: 2 file not found, 3 path not
    // found, 5 access denied, 31 no association; 0 when opened or refused.
    int shellCode() const;
};

// Opens an address, a folder or a document. The verb follows the shell's
// words: blank, "open", "explore" and "edit" (any letter case) open with the
// desktop's handler; the desktop has no handler for other verbs ("print",
// "runas"), which answer NoAssociation. A relative path is taken from the
// current folder.
OpenResult openWithDesktop(const QString &target, const QString &verb = QString());

// "http", "https" and "mailto", in any letter case.
bool isAllowedScheme(const QString &scheme);
// Why an address of another scheme is not opened (target as written).
QString schemeRefusal(const QString &target);
// Why the local file may not be opened, as a sentence naming it; empty when
// it may (or when it does not exist and its name is harmless).
QString refusalReason(const QString &path);
// The extension (without the dot, any letter case) is that of a program, a
// script or a launcher on either platform.
bool isRunnableExtension(const QString &extension);

// The last step of every open: hands the address to the desktop and answers
// whether a handler took it. Tests replace it to see what would be opened;
// an empty function puts the desktop back.
using DesktopOpener = std::function<bool(const QUrl &url)>;
void setDesktopOpener(DesktopOpener opener);

// --- workstation facts

// This computer's host name; empty when the system gives none.
QString computerName();
// The name of the remote-desktop client of this session: the environment's
// CLIENTNAME (what terminal-server sessions set), trimmed, as written;
// empty when it is unset or blank.
QString terminalClientName();
// The system reports a connection beyond this computer: the network
// information backend when one is available, else any interface that is up
// and not the loopback with an address.
bool internetConnected();
// Replaces the question above (tests); an empty function restores it.
using InternetCheck = std::function<bool()>;
void setInternetCheck(InternetCheck check);
// The logical dots per inch of the primary screen; 96 without a screen.
double logicalDpi();

} // namespace os
