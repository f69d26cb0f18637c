#pragma once
// The object, scheme and layer helpers of a drawing: each acts on the
// drawing given, or on the main window's workflow drawing when none is.
// An object is found by id in the whole document (every scheme); without
// it, or when it is not of the kind a change needs, nothing changes and the
// setter answers false. The changes show at once and are never saved.
// Colours are TColor numbers (red in the low byte).

#include "scripting/scriptingservices.h"

#include <QString>

namespace ui {
class TFlexCanvas;
struct FlexObject;
class TFlexControl;
} // namespace ui

namespace scripting {

// The main window's workflow drawing; null without one.
ui::TFlexCanvas *mainWorkflowDrawing();

ui::FlexObject *GetFlexControl(int ObjectId, ui::TFlexCanvas *Drawing = nullptr);
// The script's handle of the object; null without it.
ui::TFlexControl *GetFlexControlHandle(int ObjectId, ui::TFlexCanvas *Drawing = nullptr);
// A text object's text; empty for any other object.
QString GetFlexControlText(int ObjectId, ui::TFlexCanvas *Drawing = nullptr);
bool SetFlexControlText(int ObjectId, const QString &Text, ui::TFlexCanvas *Drawing = nullptr);
bool SetFlexControlColour(int ObjectId, qint64 Colour, ui::TFlexCanvas *Drawing = nullptr);
bool SetFlexControlGradient(int ObjectId, qint64 BeginColour, qint64 EndColour, ui::TFlexCanvas *Drawing = nullptr);
bool SetFlexControlVisible(int ObjectId, bool Visible, ui::TFlexCanvas *Drawing = nullptr);
bool SetFlexControlHint(int ObjectId, const QString &Hint, ui::TFlexCanvas *Drawing = nullptr);
// False too when the file is not a picture that can be read.
bool LoadFlexControlPicture(int ObjectId, const QString &FileName, ui::TFlexCanvas *Drawing = nullptr);
bool SetFlexControlTransparency(int ObjectId, int Transparency, ui::TFlexCanvas *Drawing = nullptr);
bool SetFlexControlTag(int ObjectId, int Tag, ui::TFlexCanvas *Drawing = nullptr);
// A text object's tag; 0 for any other object.
int GetFlexControlTag(int ObjectId, ui::TFlexCanvas *Drawing = nullptr);

// An unknown scheme changes nothing (false).
bool SetFlexActiveScheme(const QString &SchemeName, ui::TFlexCanvas *Drawing = nullptr);
// Empty when there is none.
QString GetFlexActiveSchemeName(ui::TFlexCanvas *Drawing = nullptr);
// Hidden is read-only too; an unknown layer changes nothing (false).
bool SetFlexLayerVisible(const QString &LayerName, bool Visible, ui::TFlexCanvas *Drawing = nullptr);
// False for a layer the drawing has not.
bool GetFlexLayerVisible(const QString &LayerName, ui::TFlexCanvas *Drawing = nullptr);

// The names the script library's callers know these by.
inline ui::FlexObject *FindFlexControlByID(int ObjectId, ui::TFlexCanvas *Drawing = nullptr)
{
    return GetFlexControl(ObjectId, Drawing);
}
inline QString GetFlexTextByID(int ObjectId, ui::TFlexCanvas *Drawing = nullptr)
{
    return GetFlexControlText(ObjectId, Drawing);
}
inline bool SetFlexTextByID(int ObjectId, const QString &Text, ui::TFlexCanvas *Drawing = nullptr)
{
    return SetFlexControlText(ObjectId, Text, Drawing);
}
inline bool SetFlexGradientColours(int ObjectId, qint64 BeginColour, qint64 EndColour, ui::TFlexCanvas *Drawing = nullptr)
{
    return SetFlexControlGradient(ObjectId, BeginColour, EndColour, Drawing);
}
inline bool LoadFlexPictureByID(int ObjectId, const QString &FileName, ui::TFlexCanvas *Drawing = nullptr)
{
    return LoadFlexControlPicture(ObjectId, FileName, Drawing);
}
inline bool SetFlexTransparency(int ObjectId, int Transparency, ui::TFlexCanvas *Drawing = nullptr)
{
    return SetFlexControlTransparency(ObjectId, Transparency, Drawing);
}
inline int GetFlexTextTag(int ObjectId, ui::TFlexCanvas *Drawing = nullptr)
{
    return GetFlexControlTag(ObjectId, Drawing);
}
inline QString GetFlexActiveScheme(ui::TFlexCanvas *Drawing = nullptr)
{
    return GetFlexActiveSchemeName(Drawing);
}

// The main window's workflow object's "ScriptInterval" (the line added when
// the object has none); with Save, the workflow drawing is written back to
// the file loaded.
inline bool SetFlexControlScriptInterval(int ObjectId, const QString &Interval, bool Save)
{
    return SetWorkflowObjectInterval(ObjectId, QStringLiteral("ScriptInterval"), Interval, Save);
}

// Rebuilds the main window's workflow buttons and reloads the current
// workflow drawing; nothing in a service session, which has no window.
void ReloadWorkflow();
// Rebuilds the main window's desktop pages.
void RefreshDesktopTabs();

// The signed-in user's first workflow file: of the WORKFLOWS rows once the
// table exists (empty without a row), else the user's older single file.
QString GetUserWorkflowFile();
// A row "WorkFlow 1" of sequence 10 for the signed-in user.
inline void InsertDefaultWorkflow(const QString &FileName)
{
    AddFirstWorkflow(FileName);
}

} // namespace scripting
