/*
 * Shows what a script may call, from one table per script host, and pastes the chosen row's text
 * into the script. When the table is still closed, toggle asks the host to list itself; the host
 * answers through ScriptEditorLoadClasses, which finds the browser by a pointer shared in this
 * file, and LoadClasses fills the table. The browser must therefore exist while a host lists
 * itself. pointAtStyle chooses which host and table all this applies to, and until it is called
 * the general host is used.
 */
#include "scripting/editor/classbrowser.h"

#include "scripting/host/dmscripter.h"

#include "common/lookupcatalogue.h"
#include "common/lookuppickers.h"
#include "core/datascreenhost.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "platform/script/engine.h"
#include "platform/ui/codeeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace scripting {

namespace {

const QString kShowEditViewRoutine = QStringLiteral("ShowEditView");
const QString kEditViewsUnavailable = QStringLiteral("Edit views are not available yet");

// Holds one browser at a time, the one constructed last. The QPointer turns null by itself when
// the widget is gone.
QPointer<TScriptClassBrowser> &openBrowser()
{
    static QPointer<TScriptClassBrowser> browser;
    return browser;
}

// A static inside the function is built at first use, so the listing can be installed at any point
// of the program's start.
std::function<void()> &editViewListing()
{
    static std::function<void()> listing;
    return listing;
}

// The name is the key under which the table is obtained, so two hosts must never share one.
QString tableNameOf(ScriptHostKind Host)
{
    switch (Host) {
    case ScriptHostKind::DataScreen:
        return QStringLiteral("tblDCClasses_");
    case ScriptHostKind::EditView:
        return QStringLiteral("tblEVClasses_");
    case ScriptHostKind::General:
        break;
    }
    return QStringLiteral("tblClasses_");
}

} // namespace

// The comparison is exact: "edit view" in lower case gets the general host.
ScriptHostKind ClassTableHostOfStyle(const QString &Style)
{
    if (Style == QLatin1String("Custom Data Screen"))
        return ScriptHostKind::DataScreen;
    if (Style == QLatin1String("Edit View"))
        return ScriptHostKind::EditView;
    return ScriptHostKind::General;
}

TClassInformation &EditorClassTable(ScriptHostKind Host)
{
    return TClassInformation::obtain(tableNameOf(Host));
}

// Cutting happens before the rows reach a table: a type description of 340 characters keeps its
// first 300, a shorter one is unchanged.
QList<ClassInfoRow> EditorClassRows(const script::Engine &Engine)
{
    QList<ClassInfoRow> rows = ClassInformationRows(Engine, ClassRowRule::scriptEditor());
    for (ClassInfoRow &r : rows) {
        r.ClassName.truncate(kClassNameSize);
        r.TypeName.truncate(kTypeNameSize);
        r.TypeDescription.truncate(kTypeDescriptionSize);
        r.Ancestor.truncate(kAncestorSize);
        r.InsertText.truncate(kInsertTextSize);
    }
    return rows;
}

TScriptClassBrowser::TScriptClassBrowser(ui::TCodeEditor *Memo, QWidget *Parent) : TClassBrowser(Parent), m_memo(Memo)
{
    setObjectName(QStringLiteral("ClassBrowser"));
    // The names whole: the editor's grid spans the window.
    setNameColumnCap(0);
    hide();
    openBrowser() = this;
    // An error while asking for a lookup is shown as any handler's is.
    connect(this, &TClassBrowser::chosen, this,
            [this](const QString &) { core::RunHandler([this] { insertRow(currentIndex().row()); }); });
    connect(this, &TClassBrowser::dismissed, this, [this] { hideBrowser(); });
    if (Memo)
        connect(Memo, &ui::TCodeEditor::focusEntered, this, [this] {
            // Plain hide instead of hideBrowser, since the script text has just taken the focus
            // and need not be given it again.
            if (isVisible()) {
                goToFirstRow();
                hide();
            }
        });
}

TScriptClassBrowser::~TScriptClassBrowser()
{
    // A newer browser may have taken the place and must stay registered. Clearing here also keeps
    // lookups from reaching this one while its base classes are being destroyed.
    if (openBrowser() == this)
        openBrowser().clear();
}

void TScriptClassBrowser::pointAtStyle(const QString &Style)
{
    m_host = ClassTableHostOfStyle(Style);
    // A closed table has nothing to show, so any rows left from the former style's host are
    // removed instead.
    TClassInformation &t = table();
    if (t.isOpen())
        showTable(t);
    else if (rowCount() > 0)
        showRows({});
}

void TScriptClassBrowser::toggle()
{
    // 1.
    if (isVisible()) {
        hideBrowser();
        return;
    }
    // 2. The host fills the table through LoadClasses.
    if (!table().isOpen()) {
        core::ShowWaitMessage(kGeneratingClassInfo);
        try {
            // The wait message is taken down on both ways out; an error still travels on to the
            // caller.
            listHost();
        } catch (...) {
            core::HideProgress();
            throw;
        }
        core::HideProgress();
        // The wait form had the keys: they come back to the browser here.
        if (QWidget *form = window())
            form->activateWindow();
    }
    // Asked again because listing can end without filling the table, as when edit views are
    // unavailable; the grid is then still shown.
    if (table().isOpen())
        showTable(table());
    // 3.
    show();
    setFocus();
}

void TScriptClassBrowser::hideBrowser()
{
    goToFirstRow();
    // Hidden before the focus moves, so the focusEntered handler finds it invisible and does
    // nothing.
    hide();
    if (m_memo)
        m_memo->editor()->setFocus();
}

void TScriptClassBrowser::LoadClasses(const script::Engine &Scripter)
{
    // Painting is held back while the table is emptied and refilled.
    setUpdatesEnabled(false);
    TClassInformation &t = table();
    t.fill(EditorClassRows(Scripter));
    showTable(t);
    setUpdatesEnabled(true);
}

void TScriptClassBrowser::insertRow(int Row)
{
    // Chosen once: a second handler of the same key finds it hidden.
    if (isHidden())
        return;
    // The text is taken before the focus moves, as the focusEntered handler resets the current
    // row. A row out of range, such as -1 with nothing selected, pastes nothing and just hides the
    // browser.
    const QString text = Row >= 0 && Row < rowCount() ? PreparedInsertText(insertTextAt(Row)) : QString();
    if (m_memo && !text.isEmpty()) {
        // Through the clipboard, as the writer would paste it; it keeps
        // the text for a second paste.
        QApplication::clipboard()->setText(text);
        m_memo->editor()->setFocus();
        m_memo->editor()->paste();
    }
    hideBrowser();
}

QString TScriptClassBrowser::PreparedInsertText(const QString &InsertText)
{
    QString text = InsertText;
    if (!text.contains(QLatin1String("DetailLookup")) && !text.contains(QLatin1String("LinesLookup")))
        return text;
    const int chosen = common::SelectConditionType(common::LookupIndexes().join(QLatin1Char('\n')), true);
    static const QRegularExpression lookupIndex(QStringLiteral("LookupIndex"),
                                                QRegularExpression::CaseInsensitiveOption);
    // With 3 chosen, "DetailLookup(LookupIndex)" becomes "DetailLookup(3)". Every occurrence gets
    // the same number, whatever its case.
    text.replace(lookupIndex, QString::number(chosen));
    return text;
}

void TScriptClassBrowser::listHost()
{
    switch (m_host) {
    case ScriptHostKind::General: {
        QString result, position;
        // Both outputs are dropped: the run is made only so that the host lists its classes.
        RunGeneralScript(QString(), kClassListScript, false, result, position, true);
        return;
    }
    case ScriptHostKind::DataScreen:
        core::dataScreenHost().ShowDataScreen(kClassListScript, QString(), true, false);
        return;
    case ScriptHostKind::EditView:
        // An empty request, no datasets, class-list mode.
        if (core::IsOpenRoutineRegistered(kShowEditViewRoutine))
            core::CallOpenRoutine(kShowEditViewRoutine, {QString(), QVariant(), QVariant(), true});
        else if (editViewListing())
            editViewListing()();
        else
            core::ShowMessageDialog(kEditViewsUnavailable, core::MsgKind::Information, ui::BtnOK);
        return;
    }
}

TScriptClassBrowser *scriptEditorClassBrowser()
{
    return openBrowser().data();
}

bool ScriptEditorLoadClasses(const script::Engine &Scripter)
{
    TScriptClassBrowser *browser = scriptEditorClassBrowser();
    if (!browser)
        return false;
    browser->LoadClasses(Scripter);
    return true;
}

// A later call replaces the earlier listing; an empty function removes it, and listHost then shows
// its message unless the open routine is registered.
void setEditViewClassListing(std::function<void()> Listing)
{
    editViewListing() = std::move(Listing);
}

} // namespace scripting
