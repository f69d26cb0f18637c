#include "core/outputmenus.h"

#include "core/actiondispatch.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/userrights.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"

#include <QMenu>
#include <QSet>

namespace core {

namespace {

const QString kCompanyNames =
    QStringLiteral("select OUTPUTNAME from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and OUTPUTLEVEL='Company'");

struct MenuKind {
    const char *caption;
    const char *suffix;
    const char *sql;
};
const MenuKind kMenuKinds[] = {
    {"Reports", "Reports",
     "select OUTPUTLEVEL,OUTPUTNAME,INCLUDEMAIN,OUTPUTTYPE from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and "
     "OUTPUTTYPE=0 Order By MENUORDER"},
    {"Views", "Analysis",
     "select OUTPUTLEVEL,OUTPUTNAME,INCLUDEMAIN,OUTPUTTYPE from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and "
     "((OUTPUTTYPE=1) or (OUTPUTTYPE=2) or (OUTPUTTYPE=3)) Order By MENUORDER"},
    {"Inquiries", "Inquiries",
     "select OUTPUTLEVEL,OUTPUTNAME,INCLUDEMAIN,OUTPUTTYPE from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and "
     "(OUTPUTTYPE=4) Order By MENUORDER"},
};

// The upper-cased names of the group's company outputs: they hide the
// system outputs of the same name.
QSet<QString> companyOutputNames(TdmModule &dm, const QString &group)
{
    QSet<QString> names;
    db::Query q(dm.IBDatabase, kCompanyNames, dm.ReadTransaction);
    q.setParam(QStringLiteral("OUTPUTGROUP"), group);
    q.execute();
    while (q.next())
        names.insert(q.value(0).toString().trimmed().toUpper());
    return names;
}

void runOutputEntry(QAction *entry, int type, const QString &category)
{
    if (!entry)
        return;
    if (TfrmMain *main = frmMain(); main && (main->WorkflowAssignMode || main->TileAssignMode))
        return;
    const QString caption = entry->text();
    ActionDispatchServices &services = actionDispatchServices();
    if (run().ActivateScreenLogging && services.LogScreenUsage)
        services.LogScreenUsage(category == QLatin1String("Report") ? QStringLiteral("Reports")
                                                                    : QStringLiteral("View"),
                                caption, category);
    outputHost().RunOutputByName(caption, type, QStringLiteral("Default"));
}

bool fillMainWindowMenu(ui::TAction *action, const MenuKind &kind)
{
    TfrmMain *main = frmMain();
    TdmModule *dm = dmModule();
    if (!main || !dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return false;
    const QString group = action->category();
    QMenu *menu = main->findMenu(QStringLiteral("mnu") + group + QLatin1String(kind.suffix));
    if (!menu)
        return false;
    const bool administrator = run().IsAdministrator;
    const QString rights = administrator ? QString() : CurrentUserOutputRights();
    menu->clear();
    const QSet<QString> companyNames = companyOutputNames(*dm, group);
    db::Query q(dm->IBDatabase, QString::fromLatin1(kind.sql), dm->ReadTransaction);
    q.setParam(QStringLiteral("OUTPUTGROUP"), group);
    q.execute();
    const bool report = QLatin1String(kind.caption) == QLatin1String("Reports");
    while (q.next()) {
        const QString level = q.value(0).toString().trimmed();
        const QString name = q.value(1).toString();
        const int type = q.value(3).toInt();
        if (q.value(2).toInt() != 1)
            continue;
        if (!administrator && !RightsListHolds(rights, OutputRightsEntry(name, type)))
            continue;
        if (level.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
            && companyNames.contains(name.trimmed().toUpper()))
            continue;
        QAction *entry = menu->addAction(name);
        entry->setData(type);
        if (report)
            QObject::connect(entry, &QAction::triggered, entry, [entry] { ReportsClickEvent(entry); });
        else
            QObject::connect(entry, &QAction::triggered, entry, [entry] { AnalysisClickEvent(entry); });
    }
    return true;
}

} // namespace

bool FillOutputMenu(ui::TAction *Action)
{
    if (!Action)
        return false;
    // The screens' Reports buttons are built by the reporting side.
    if (Action->objectName().contains(QLatin1String("BTN")))
        return outputHost().FillOutputMenu(Action);
    for (const MenuKind &kind : kMenuKinds)
        if (Action->text() == QLatin1String(kind.caption))
            return fillMainWindowMenu(Action, kind);
    return false;
}

void ReportsClickEvent(QAction *Entry)
{
    runOutputEntry(Entry, 0, QStringLiteral("Report"));
}

void AnalysisClickEvent(QAction *Entry)
{
    runOutputEntry(Entry, Entry ? Entry->data().toInt() : 0, QStringLiteral("Views"));
}

} // namespace core
