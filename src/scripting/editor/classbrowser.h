#pragma once
// The script editor's class browser: a grid above the script text that
// lists what a script of the current style may call (the members of every
// class of the global library, the global functions and the functions,
// variables and constants of the style's own host), each with its
// description and the text pasted at the caret.
//
// One table per host, kept by the main data module for the rest of the
// run: tblClasses_ (the general host), tblDCClasses_ (the custom data
// screen), tblEVClasses_ (the edit view). A table is empty until its host
// first lists itself; the browser then shows it at once on every later F2.
//
// The editor form places the browser and the script text in one vertical
// splitter, the browser first (hidden until F2); hiding the browser hides
// the splitter's handle with it.

#include "scripting/host/classbrowser.h"
#include "scripting/host/hostcontext.h"

#include <QPointer>
#include <functional>

namespace ui {
class TCodeEditor;
}

namespace scripting {

// The sizes of the editor's class tables' fields; longer values are cut.
inline constexpr int kClassNameSize = 50;
inline constexpr int kTypeNameSize = 20;
inline constexpr int kTypeDescriptionSize = 300;
inline constexpr int kAncestorSize = 50;
inline constexpr int kInsertTextSize = 500;

// The wait message while a host lists itself.
inline const QString kGeneratingClassInfo = QStringLiteral("Generating Class Info");
// What each host is given to compile while it lists itself.
inline const QString kClassListScript = QStringLiteral("Begin\rend.");

// The host a script of that style runs on: "Custom Data Screen" the data
// screen, "Edit View" the edit view, any other style the general host.
ScriptHostKind ClassTableHostOfStyle(const QString &Style);
// The main data module's table of that host ("tblClasses_",
// "tblDCClasses_", "tblEVClasses_"), made empty and closed when it has none.
TClassInformation &EditorClassTable(ScriptHostKind Host);
// The browser's rows for an engine and the global library it sees, as the
// script editor describes them, each value cut to its field's size.
QList<ClassInfoRow> EditorClassRows(const script::Engine &Engine);

class TScriptClassBrowser : public TClassBrowser {
    Q_OBJECT
public:
    // The browser of the editor whose script text is Memo; hidden.
    TScriptClassBrowser(ui::TCodeEditor *Memo, QWidget *Parent = nullptr);
    ~TScriptClassBrowser() override;

    // Points the browser at the table of the style's host (the editor does
    // so whenever its Script page is entered); the rows shown follow.
    void pointAtStyle(const QString &Style);
    ScriptHostKind host() const { return m_host; }
    TClassInformation &table() const { return EditorClassTable(m_host); }

    // F2: hides a shown browser; otherwise has the host list itself when
    // its table is still empty ("Generating Class Info" meanwhile), then
    // shows the grid and focuses it.
    void toggle();
    // Back to the first row, hidden, the script text focused.
    void hideBrowser();

    // Empties the table the browser points at and fills it from the
    // engine (the editor's LoadClasses); the grid shows the new rows.
    void LoadClasses(const script::Engine &Scripter);

    // The row's text into the script at the caret (Enter and a double
    // click call it; nothing while the browser is hidden):
    // a "DetailLookup" or "LinesLookup" text first asks "Select a Condition
    // Type" for the number in place of "LookupIndex" (-1 when none is
    // chosen); the text goes through the clipboard, which keeps it; the
    // browser is hidden after.
    void insertRow(int Row);
    // The text as insertRow would paste it, after asking for a lookup.
    static QString PreparedInsertText(const QString &InsertText);

private:
    void listHost();

    QPointer<ui::TCodeEditor> m_memo;
    ScriptHostKind m_host = ScriptHostKind::General;
};

// The open editor's browser, or null while no editor is open.
TScriptClassBrowser *scriptEditorClassBrowser();
// What a host calls after registering its functions when asked to list
// itself: the open editor's LoadClasses with the engine. False (nothing
// done) while no editor is open.
bool ScriptEditorLoadClasses(const script::Engine &Scripter);

// How the edit view lists itself while its screen's open routine is not
// registered: the edit view's host installs it at start.
void setEditViewClassListing(std::function<void()> Listing);

} // namespace scripting
