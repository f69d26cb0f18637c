#pragma once
// The object, scheme and layer helpers of a drawing: each acts on the
// drawing given, or on the main window's workflow drawing when none is.
// An object is found by id in the whole document (every scheme, within
// groups too); without it, or when it is not of the class a change needs
// (texts: "TFlexText"; pictures: "TFlexPicture"; colours: an object with a
// "Brush"), nothing changes and the setter answers false; true means found
// and changed. The changes show at once; the workflow page never saves
// them, the data screen when its script saves its drawing. Colours are
// TColor numbers (red in the low byte).

#include "scripting/scriptingservices.h"

#include <QString>

namespace ui {
class TFlexCanvas;
using TFlexPanel = TFlexCanvas;
using FlexId = quint32;
struct FlexObject;
class TFlexControl;
} // namespace ui

namespace scripting {

// The main window's workflow drawing; null without one.
ui::TFlexCanvas *mainWorkflowDrawing();

ui::FlexObject *GetFlexControl(ui::FlexId ObjectId, ui::TFlexPanel *Drawing = nullptr);
// The script's handle of the object; null without it.
ui::TFlexControl *GetFlexControlHandle(ui::FlexId ObjectId, ui::TFlexPanel *Drawing = nullptr);
// A text object's text; empty for any other object.
QString GetFlexControlText(ui::FlexId ObjectId, ui::TFlexPanel *Drawing = nullptr);
bool SetFlexControlText(ui::FlexId ObjectId, const QString &Text, ui::TFlexPanel *Drawing = nullptr);
bool SetFlexControlColour(ui::FlexId ObjectId, qint64 Colour, ui::TFlexPanel *Drawing = nullptr);
bool SetFlexControlGradient(ui::FlexId ObjectId, qint64 BeginColour, qint64 EndColour, ui::TFlexPanel *Drawing = nullptr);
bool SetFlexControlVisible(ui::FlexId ObjectId, bool Visible, ui::TFlexPanel *Drawing = nullptr);
bool SetFlexControlHint(ui::FlexId ObjectId, const QString &Hint, ui::TFlexPanel *Drawing = nullptr);
// False too when the file is not a picture that can be read.
bool LoadFlexControlPicture(ui::FlexId ObjectId, const QString &FileName, ui::TFlexPanel *Drawing = nullptr);
bool SetFlexControlTransparency(ui::FlexId ObjectId, int Transparency, ui::TFlexPanel *Drawing = nullptr);
bool SetFlexControlTag(ui::FlexId ObjectId, int Tag, ui::TFlexPanel *Drawing = nullptr);
// A text object's tag; 0 for any other object.
int GetFlexControlTag(ui::FlexId ObjectId, ui::TFlexPanel *Drawing = nullptr);

// An unknown scheme changes nothing (false).
bool SetFlexActiveScheme(const QString &SchemeName, ui::TFlexPanel *Drawing = nullptr);
// Empty when there is none.
QString GetFlexActiveSchemeName(ui::TFlexPanel *Drawing = nullptr);
// Hidden is read-only too; an unknown layer changes nothing (false).
bool SetFlexLayerVisible(const QString &LayerName, bool Visible, ui::TFlexPanel *Drawing = nullptr);
// False for a layer the drawing has not.
bool GetFlexLayerVisible(const QString &LayerName, ui::TFlexPanel *Drawing = nullptr);

// The names the script library's callers know these by.
inline ui::FlexObject *FindFlexControlByID(ui::FlexId ObjectId, ui::TFlexPanel *Drawing = nullptr)
{
    return GetFlexControl(ObjectId, Drawing);
}
inline QString GetFlexTextByID(ui::FlexId ObjectId, ui::TFlexPanel *Drawing = nullptr)
{
    return GetFlexControlText(ObjectId, Drawing);
}
inline bool SetFlexTextByID(ui::FlexId ObjectId, const QString &Text, ui::TFlexPanel *Drawing = nullptr)
{
    return SetFlexControlText(ObjectId, Text, Drawing);
}
inline bool SetFlexGradientColours(ui::FlexId ObjectId, qint64 BeginColour, qint64 EndColour, ui::TFlexPanel *Drawing = nullptr)
{
    return SetFlexControlGradient(ObjectId, BeginColour, EndColour, Drawing);
}
inline bool LoadFlexPictureByID(ui::FlexId ObjectId, const QString &FileName, ui::TFlexPanel *Drawing = nullptr)
{
    return LoadFlexControlPicture(ObjectId, FileName, Drawing);
}
inline bool SetFlexTransparency(ui::FlexId ObjectId, int Transparency, ui::TFlexPanel *Drawing = nullptr)
{
    return SetFlexControlTransparency(ObjectId, Transparency, Drawing);
}
inline int GetFlexTextTag(ui::FlexId ObjectId, ui::TFlexPanel *Drawing = nullptr)
{
    return GetFlexControlTag(ObjectId, Drawing);
}
inline QString GetFlexActiveScheme(ui::TFlexPanel *Drawing = nullptr)
{
    return GetFlexActiveSchemeName(Drawing);
}

// The object's user-data "ScriptInterval" becomes Interval (the line added
// when the object has none); with Save, the main window's workflow drawing
// is written back to the workflow file loaded, whichever drawing was given.
// False without the object, or when that save fails.
bool SetFlexControlScriptInterval(ui::FlexId ObjectId, const QString &Interval, bool Save,
                                  ui::TFlexPanel *Drawing = nullptr);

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
