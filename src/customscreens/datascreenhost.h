#pragma once
// Opening and running a custom data screen: at most one exists at a time.

#include <QString>

#include <functional>

namespace script {
class Engine;
}

namespace customscreens {

class TfrmDataCollection;

// Opens a screen for the script and runs it to its end; with
// SyntaxCheckMode it only compiles it (after loading its drawing), with
// ClassListMode it hands the engine to the script editor's class list. A
// visible screen is brought to the front and the request dropped. An error
// of the script, of the drawing file or of deciphering reaches the caller.
void ShowDataScreen(const QString &ScriptText, const QString &ScriptName, bool ClassListMode = false,
                    bool SyntaxCheckMode = false);

// The screen while its script runs, or null.
TfrmDataCollection *dataCollectionForm();

// The script editor's class list, while the editor is open: in class-list
// mode it is handed the screen's engine with everything registered.
void setDataScreenClassLister(std::function<void(script::Engine &)> Lister);

} // namespace customscreens
