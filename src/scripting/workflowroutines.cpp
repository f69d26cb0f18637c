#include "scriptingservices.h"
#include "workflowroutines.h"

#include "common/desktop/desktoptiles.h"
#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/startup.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/script/classlib/graphics.h"
#include "platform/ui/flexcanvas.h"

namespace scripting {

namespace {

QVariantMap signedInUser()
{
    return {{QStringLiteral("UN"), core::run().CurrentUserName}};
}

// The file of the user's first WORKFLOWS row; empty without one.
QString firstWorkflowRowFile()
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select WORKFLOWFILENAME from WORKFLOWS where USERNAME=:UN "
                                          "order by WORKFLOWSEQUENCE"),
                           signedInUser(), core::companyReadTransaction())
        .toString();
}

// The single workflow file older databases kept with the user.
QString olderWorkflowFile()
{
    if (!core::FieldExists(QStringLiteral("USERMASTER"), QStringLiteral("WORKFLOWFILENAME")))
        return QString();
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select WORKFLOWFILENAME from USERMASTER where USERNAME=:UN"),
                           signedInUser(), core::companyReadTransaction())
        .toString();
}

} // namespace

QString GetUserWorkflowFile()
{
    return core::TableExists(QStringLiteral("WORKFLOWS")) ? firstWorkflowRowFile() : olderWorkflowFile();
}

QString GetUserWorkflowFiles()
{
    // The main window makes a user's older single file the first workflow
    // row: it reads it while the user has no rows.
    const QString file = core::TableExists(QStringLiteral("WORKFLOWS")) ? firstWorkflowRowFile() : QString();
    return file.isEmpty() ? olderWorkflowFile() : file;
}

void AddFirstWorkflow(const QString &FileName)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into WORKFLOWS (USERNAME,WORKFLOWCAPTION,WORKFLOWFILENAME,WORKFLOWSEQUENCE)"
                                   " values(:USERNAME,:WORKFLOWCAPTION,:WORKFLOWFILENAME,:WORKFLOWSEQUENCE)"),
                    {{QStringLiteral("USERNAME"), core::run().CurrentUserName},
                     {QStringLiteral("WORKFLOWCAPTION"), QStringLiteral("WorkFlow 1")},
                     {QStringLiteral("WORKFLOWFILENAME"), FileName},
                     {QStringLiteral("WORKFLOWSEQUENCE"), 10}},
                    &t);
    });
}

void SetUserWorkflowFile(const QString &FileName)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("update WORKFLOWS set WORKFLOWFILENAME=:WF where USERNAME=:UN"),
                    {{QStringLiteral("WF"), FileName}, {QStringLiteral("UN"), core::run().CurrentUserName}}, &t);
    });
}

bool SetWorkflowObjectInterval(int ObjectId, const QString &Name, const QString &Minutes, bool Save)
{
    if (Name.compare(QLatin1String("ScriptInterval"), Qt::CaseInsensitive) == 0)
        return SetFlexControlScriptInterval(ui::FlexId(ObjectId), Minutes, Save);
    return common::desktop().SetWorkflowObjectValue(ObjectId, Name, Minutes, Save);
}

bool SetFlexControlScriptInterval(ui::FlexId ObjectId, const QString &Interval, bool Save, ui::TFlexPanel *Drawing)
{
    ui::FlexObject *o = GetFlexControl(ObjectId, Drawing);
    if (!o)
        return false;
    if (!o->hasLine(QStringLiteral("ScriptInterval")))
        o->userData << QStringLiteral("ScriptInterval=") + Interval;
    else
        o->setValue(QStringLiteral("ScriptInterval"), Interval);
    return !Save || common::desktop().SaveWorkflow();
}

void ReloadWorkflow()
{
    if (core::IsServiceSession())
        return;
    common::desktop().GenerateWorkflowButtons();
}

void RefreshDesktopTabs()
{
    if (!core::IsServiceSession())
        common::desktop().SetDesktopTabs();
}

// --- the objects, schemes and layers of a drawing

namespace {

ui::TFlexCanvas *drawingOr(ui::TFlexPanel *Drawing)
{
    return Drawing ? Drawing : mainWorkflowDrawing();
}

template <typename Change>
bool changeObject(ui::FlexId ObjectId, ui::TFlexPanel *Drawing, Change change)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas && change(*canvas, canvas->objectById(ObjectId));
}

} // namespace

ui::TFlexCanvas *mainWorkflowDrawing()
{
    return common::desktop().Flex();
}

ui::FlexObject *GetFlexControl(ui::FlexId ObjectId, ui::TFlexPanel *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas ? canvas->objectById(ObjectId) : nullptr;
}

ui::TFlexControl *GetFlexControlHandle(ui::FlexId ObjectId, ui::TFlexPanel *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas ? canvas->controlOf(canvas->objectById(ObjectId)) : nullptr;
}

QString GetFlexControlText(ui::FlexId ObjectId, ui::TFlexPanel *Drawing)
{
    const ui::FlexObject *o = GetFlexControl(ObjectId, Drawing);
    return o && o->isText() ? o->text : QString();
}

bool SetFlexControlText(ui::FlexId ObjectId, const QString &Text, ui::TFlexPanel *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeText(o, Text); });
}

bool SetFlexControlColour(ui::FlexId ObjectId, qint64 Colour, ui::TFlexPanel *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) {
        return c.changeFill(o, script::classlib::colorFromTColor(Colour));
    });
}

bool SetFlexControlGradient(ui::FlexId ObjectId, qint64 BeginColour, qint64 EndColour, ui::TFlexPanel *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) {
        return c.changeGradient(o, script::classlib::colorFromTColor(BeginColour),
                                script::classlib::colorFromTColor(EndColour));
    });
}

bool SetFlexControlVisible(ui::FlexId ObjectId, bool Visible, ui::TFlexPanel *Drawing)
{
    return changeObject(ObjectId, Drawing,
                        [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeVisible(o, Visible); });
}

bool SetFlexControlHint(ui::FlexId ObjectId, const QString &Hint, ui::TFlexPanel *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeHint(o, Hint); });
}

bool LoadFlexControlPicture(ui::FlexId ObjectId, const QString &FileName, ui::TFlexPanel *Drawing)
{
    return changeObject(ObjectId, Drawing,
                        [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changePicture(o, FileName); });
}

bool SetFlexControlTransparency(ui::FlexId ObjectId, int Transparency, ui::TFlexPanel *Drawing)
{
    return changeObject(ObjectId, Drawing,
                        [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeTransparency(o, Transparency); });
}

bool SetFlexControlTag(ui::FlexId ObjectId, int Tag, ui::TFlexPanel *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeTag(o, Tag); });
}

int GetFlexControlTag(ui::FlexId ObjectId, ui::TFlexPanel *Drawing)
{
    const ui::FlexObject *o = GetFlexControl(ObjectId, Drawing);
    return o && o->isText() ? o->tag : 0;
}

bool SetFlexActiveScheme(const QString &SchemeName, ui::TFlexPanel *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas && canvas->setActiveScheme(SchemeName);
}

QString GetFlexActiveSchemeName(ui::TFlexPanel *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas ? canvas->activeSchemeName() : QString();
}

bool SetFlexLayerVisible(const QString &LayerName, bool Visible, ui::TFlexPanel *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas && canvas->changeLayerVisible(LayerName, Visible);
}

bool GetFlexLayerVisible(const QString &LayerName, ui::TFlexPanel *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    const ui::FlexLayer *layer = canvas ? canvas->document().layer(LayerName) : nullptr;
    return layer && layer->visible;
}

} // namespace scripting
