#include "core/coresettings.h"
#include "core/actiondispatch.h"

#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "core/outputhost.h"
#include "core/outputmenus.h"
#include "core/scripthost.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace core {

ActionDispatchServices &actionDispatchServices()
{
    static ActionDispatchServices services{LogScreenUsage, {}, {}};
    return services;
}

bool LogUsageWhenLogging(const QString &Name, const QString &ScreenName, const QString &Category)
{
    ActionDispatchServices &services = actionDispatchServices();
    if (!coreSettings().ActivateScreenLogging || !services.LogScreenUsage)
        return true;
    try {
        services.LogScreenUsage(Name, ScreenName, Category);
        return true;
    } catch (const std::exception &e) {
        ReportHandlerError(e);
        return false;
    }
}

namespace {

bool isOutputMenuCaption(const QString &caption)
{
    return caption == QLatin1String("Reports") || caption == QLatin1String("Views")
        || caption == QLatin1String("Inquiries");
}

bool isMainWindow(const QWidget *w)
{
    return w && (w->inherits("core::TfrmMain") || w->objectName() == QLatin1String("frmMain"));
}

// The platform's form list, oldest first.
QList<QWidget *> forms()
{
    QList<QWidget *> list;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isWindow())
                list << w;
    return list;
}

// The application's form of that name (letter case ignored, as names of
// components are), or none.
QWidget *findForm(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (QWidget *w : forms())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool isActiveForm(const QWidget *w)
{
    return w->isVisible() && w->isActiveWindow();
}

// Step 8: the active screen's own action of the same name answers.
bool handOverToActiveScreen(ui::TAction *action)
{
    const QList<QWidget *> list = forms();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        QWidget *form = *it;
        if (!isActiveForm(form) || form->objectName() == QLatin1String("frmMain"))
            continue;
        QAction *own = form->findChild<QAction *>(action->name());
        if (!own || own == action)
            continue;
        if (auto *screenAction = qobject_cast<ui::TAction *>(own))
            screenAction->execute();
        else
            own->trigger();
        return true;
    }
    return false;
}

} // namespace

void MainActionsExecute(ui::TAction *Action, bool &Handled)
{
    if (!Action)
        return;
    const QString caption = Action->text();
    const QString category = Action->category();
    ActionDispatchServices &services = actionDispatchServices();

    // 1. Logged before any check, so a blocked command is logged too; a
    // log that cannot be written abandons the command.
    if (!LogUsageWhenLogging(Action->name(), caption, category)) {
        Handled = true;
        return;
    }

    // 2. The screen the command was started from.
    QWidget *active = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::activeWindow()
                                                                                 : nullptr;
    // It is also the source the user-defined screens' scripts read.
    run().LastActiveScreen = run().ScriptSourceScreen = isMainWindow(active) ? nullptr : active;

    // 3. A caller's direct run: the mark lasts only until here.
    bool direct = false;
    if (Action->tag() == kDirectRunTag) {
        Action->setTag(0);
        direct = true;
    }

    const bool outputMenu = isOutputMenuCaption(caption);

    // 4. The main window records the clicked option as a workflow target;
    // the output menus still fill so that an output inside can be picked.
    if (!outputMenu && services.WorkflowAssignMode && services.WorkflowAssignMode()) {
        Handled = true;
        return;
    }

    // 5. Tile assign mode, then a "System Action" script in place of (or
    // before) the command.
    if (!outputMenu && services.TileAssignMode && services.TileAssignMode()) {
        Handled = true;
        return;
    }
    if (scriptHostInstalled() && !scriptHost().RunSystemActionScript(category + QLatin1Char(';') + caption)) {
        Handled = true;
        return;
    }

    // 6. The output menus are built from the output definitions; without
    // the menu the command has nothing more to do.
    if (outputMenu) {
        if (!FillOutputMenu(Action))
            return;
    }

    // 8. Hand-over to the active screen.
    if (!direct && handOverToActiveScreen(Action))
        Handled = true;
    // 9. Otherwise the platform runs the action's own handler.
}

bool ExecuteMainAction(const QString &Category, const QString &Caption)
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->MainActions)
        return false;
    ui::TAction *action = dm->MainActions->findByCaption(Category, Caption);
    return action && action->execute();
}

bool ExecuteActionByName(const QString &Name)
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->MainActions)
        return false;
    ui::TAction *action = dm->MainActions->find(Name);
    return action && action->execute();
}

QString GetActionCaptionByName(const QString &Name)
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->MainActions)
        return QString();
    ui::TAction *action = dm->MainActions->find(Name);
    return action ? action->text() : QString();
}

void EditWorkflowObject(const QString &ObjectText)
{
    if (TfrmMain *main = frmMain())
        main->EditFlexObject(ObjectText);
}

bool IsPOSScreenOpen()
{
    return findForm(QStringLiteral("frmPOS")) != nullptr;
}

bool ShowFormByName(const QString &FormName)
{
    return ShowForm(findForm(FormName));
}

bool ShowForm(QWidget *form)
{
    if (!form)
        return false;
    QPointer<QWidget> guard(form);
    bool shown = true;
    if (!form->isVisible()) {
        form->close();
        shown = false;
    }
    // A form that deleted itself on closing has nothing left to restore.
    if (!guard)
        return false;
    if (form->windowState() & Qt::WindowMinimized)
        form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowNoState);
    if (shown) {
        form->raise();
        form->activateWindow();
    }
    return shown;
}

bool ExecuteMainActionDirect(const QString &Category, const QString &Caption)
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->MainActions)
        return false;
    ui::TAction *action = dm->MainActions->findByCaption(Category, Caption);
    if (!action)
        return false;
    action->setTag(kDirectRunTag);
    const bool ran = action->execute();
    // A disabled action never reached the hook: clear the mark here so that
    // it cannot make a later run direct.
    if (action->tag() == kDirectRunTag)
        action->setTag(0);
    return ran;
}

void ScriptActionRefresh(const QString &ActionKey)
{
    struct Refresh {
        const char *key;
        const char *form;
    };
    static const Refresh kRefreshes[] = {
        {"Labour;Post all Timesheet Entries", "frmTimeSheets"},
        {"Purchasing;Post All Purchase Receipt Entries", "frmPurchaseReceipts"},
        {"Purchasing;Post Purchase Invoice", "frmPurchaseInvoicing"},
    };
    for (const Refresh &r : kRefreshes) {
        if (ActionKey.compare(QLatin1String(r.key), Qt::CaseInsensitive) != 0)
            continue;
        for (QWidget *form : forms()) {
            if (form->objectName() != QLatin1String(r.form))
                continue;
            // A screen with its own refresh after a script reads what it
            // needs; any other reads its header again.
            if (form->metaObject()->indexOfMethod("RefreshAfterScript()") >= 0) {
                QMetaObject::invokeMethod(form, "RefreshAfterScript");
                break;
            }
            auto *entry = form->findChild<db::SqlDataSet *>(QStringLiteral("qryMasterEntry_"));
            if (entry && entry->isActive())
                entry->refresh();
            break;
        }
        return;
    }
}

} // namespace core
