#include "scripting/editor/classbrowser.h"

#include "platform/ui/codeeditor.h"

namespace scripting {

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
    Q_UNUSED(Host);
    return TClassInformation::obtain();
}

QList<ClassInfoRow> EditorClassRows(const script::Engine &Engine)
{
    return ClassInformationRows(Engine);
}

TScriptClassBrowser::TScriptClassBrowser(ui::TCodeEditor *Memo, QWidget *Parent) : TClassBrowser(Parent), m_memo(Memo)
{
    hide();
}

TScriptClassBrowser::~TScriptClassBrowser() = default;

void TScriptClassBrowser::pointAtStyle(const QString &Style)
{
    m_host = ClassTableHostOfStyle(Style);
}

void TScriptClassBrowser::toggle()
{
    if (isVisible()) {
        hideBrowser();
        return;
    }
    show();
    setFocus();
}

void TScriptClassBrowser::hideBrowser()
{
    goToFirstRow();
    hide();
    if (m_memo)
        m_memo->setFocus();
}

void TScriptClassBrowser::LoadClasses(const script::Engine &Scripter)
{
    table().fill(EditorClassRows(Scripter));
    showRows(table().rows());
}

void TScriptClassBrowser::insertRow(int Row)
{
    if (m_memo)
        m_memo->insertText(PreparedInsertText(insertTextAt(Row)));
    hideBrowser();
}

QString TScriptClassBrowser::PreparedInsertText(const QString &InsertText)
{
    return InsertText;
}

void TScriptClassBrowser::listHost() {}

TScriptClassBrowser *scriptEditorClassBrowser()
{
    return nullptr;
}

bool ScriptEditorLoadClasses(const script::Engine &Scripter)
{
    Q_UNUSED(Scripter);
    return false;
}

void setEditViewClassListing(std::function<void()> Listing)
{
    Q_UNUSED(Listing);
}

} // namespace scripting
