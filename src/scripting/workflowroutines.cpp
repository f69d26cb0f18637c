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
    return common::desktop().SetWorkflowObjectValue(ObjectId, Name, Minutes, Save);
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

ui::TFlexCanvas *drawingOr(ui::TFlexCanvas *Drawing)
{
    return Drawing ? Drawing : mainWorkflowDrawing();
}

template <typename Change>
bool changeObject(int ObjectId, ui::TFlexCanvas *Drawing, Change change)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas && change(*canvas, canvas->objectById(ObjectId));
}

} // namespace

ui::TFlexCanvas *mainWorkflowDrawing()
{
    return common::desktop().Flex();
}

ui::FlexObject *GetFlexControl(int ObjectId, ui::TFlexCanvas *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas ? canvas->objectById(ObjectId) : nullptr;
}

ui::TFlexControl *GetFlexControlHandle(int ObjectId, ui::TFlexCanvas *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas ? canvas->controlOf(canvas->objectById(ObjectId)) : nullptr;
}

QString GetFlexControlText(int ObjectId, ui::TFlexCanvas *Drawing)
{
    const ui::FlexObject *o = GetFlexControl(ObjectId, Drawing);
    return o && o->isText() ? o->text : QString();
}

bool SetFlexControlText(int ObjectId, const QString &Text, ui::TFlexCanvas *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeText(o, Text); });
}

bool SetFlexControlColour(int ObjectId, qint64 Colour, ui::TFlexCanvas *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) {
        return c.changeFill(o, script::classlib::colorFromTColor(Colour));
    });
}

bool SetFlexControlGradient(int ObjectId, qint64 BeginColour, qint64 EndColour, ui::TFlexCanvas *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) {
        return c.changeGradient(o, script::classlib::colorFromTColor(BeginColour),
                                script::classlib::colorFromTColor(EndColour));
    });
}

bool SetFlexControlVisible(int ObjectId, bool Visible, ui::TFlexCanvas *Drawing)
{
    return changeObject(ObjectId, Drawing,
                        [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeVisible(o, Visible); });
}

bool SetFlexControlHint(int ObjectId, const QString &Hint, ui::TFlexCanvas *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeHint(o, Hint); });
}

bool LoadFlexControlPicture(int ObjectId, const QString &FileName, ui::TFlexCanvas *Drawing)
{
    return changeObject(ObjectId, Drawing,
                        [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changePicture(o, FileName); });
}

bool SetFlexControlTransparency(int ObjectId, int Transparency, ui::TFlexCanvas *Drawing)
{
    return changeObject(ObjectId, Drawing,
                        [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeTransparency(o, Transparency); });
}

bool SetFlexControlTag(int ObjectId, int Tag, ui::TFlexCanvas *Drawing)
{
    return changeObject(ObjectId, Drawing, [&](ui::TFlexCanvas &c, ui::FlexObject *o) { return c.changeTag(o, Tag); });
}

int GetFlexControlTag(int ObjectId, ui::TFlexCanvas *Drawing)
{
    const ui::FlexObject *o = GetFlexControl(ObjectId, Drawing);
    return o && o->isText() ? o->tag : 0;
}

bool SetFlexActiveScheme(const QString &SchemeName, ui::TFlexCanvas *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas && canvas->setActiveScheme(SchemeName);
}

QString GetFlexActiveSchemeName(ui::TFlexCanvas *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas ? canvas->activeSchemeName() : QString();
}

bool SetFlexLayerVisible(const QString &LayerName, bool Visible, ui::TFlexCanvas *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    return canvas && canvas->changeLayerVisible(LayerName, Visible);
}

bool GetFlexLayerVisible(const QString &LayerName, ui::TFlexCanvas *Drawing)
{
    ui::TFlexCanvas *canvas = drawingOr(Drawing);
    const ui::FlexLayer *layer = canvas ? canvas->document().layer(LayerName) : nullptr;
    return layer && layer->visible;
}

} // namespace scripting
