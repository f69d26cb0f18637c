/*
 * Picks a builder for a menu action by its object name or caption, refills the main window menu
 * from OUTPUTMASTER rows, and turns a click on an entry into a run through outputHost(). One
 * OutputMenuFilter is made per build from the action's category, and the rows are then tested
 * against it. An entry's text carries the output name and its data the type. A click has nothing
 * else to go on, so both must stay as they were filled.
 */
#include "core/outputmenus.h"

#include "core/actiondispatch.h"
#include "core/commonhost.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/userrights.h"
#include "core/valuelists.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"

#include <QMenu>
#include <QSet>

namespace core {

namespace {

// The suffix completes the menu's object name and need not equal the caption: for a category
// Sales, "Views" looks up mnuSalesAnalysis.
struct MenuKind {
    const char *caption;
    const char *suffix;
    const char *sql;
};
// Each statement is followed by kOutputMenuOrder.
const MenuKind kMenuKinds[] = {
    {"Reports", "Reports", kReportOutputsSql},
    {"Views", "Analysis",
     "select OUTPUTLEVEL,OUTPUTNAME,INCLUDEMAIN,OUTPUTTYPE from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and ((OUTPUTTYPE=1) or (OUTPUTTYPE=2) or (OUTPUTTYPE=3))"},
    {"Inquiries", "Inquiries",
     "select OUTPUTLEVEL,OUTPUTNAME,INCLUDEMAIN,OUTPUTTYPE from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and (OUTPUTTYPE=4)"},
};

void runOutputEntry(QAction *entry, int type, const QString &category)
{
    if (!entry)
        return;
    // In an assign mode the entry is captured as a reference, not run.
    if (TfrmMain *main = frmMain(); main && (main->WorkflowAssignMode || main->TileAssignMode)) {
        main->RecordAssignedEntry(entry);
        return;
    }
    const QString caption = entry->text();
    // A false answer ends the click before the output runs.
    if (!LogUsageWhenLogging(category == QLatin1String("Report") ? QStringLiteral("Reports") : QStringLiteral("View"),
                             caption, category))
        return;
    outputHost().RunOutputByName(OutputByName(caption, type));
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
    // Cleared only once the connection and menu checks have passed, so an early false leaves the
    // old entries in place.
    menu->clear();
    const OutputMenuFilter filter(group);
    db::Query q(dm->IBDatabase, QLatin1String(kind.sql) + QLatin1String(kOutputMenuOrder), dm->ReadTransaction);
    q.setParam(QStringLiteral("OUTPUTGROUP"), group);
    q.execute();
    const bool report = QLatin1String(kind.caption) == QLatin1String("Reports");
    while (q.next()) {
        const QString level = q.value(0).toString().trimmed();
        const QString name = q.value(1).toString();
        // The reports statement selects three columns and no OUTPUTTYPE, so index 3 is read only
        // for the other kinds.
        const int type = report ? 0 : q.value(3).toInt();
        // A null INCLUDEMAIN converts to 0, which leaves the output out.
        if (q.value(2).toInt() != 1 || !filter.Admits(level, name, type))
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

// An administrator's rights set stays empty because Admits does not consult it. Without a database
// the company names stay empty too, and no System output is hidden.
OutputMenuFilter::OutputMenuFilter(const QString &Group) : m_administrator(run().IsAdministrator)
{
    if (!m_administrator)
        for (const QString &entry : ParseRightsList(CurrentUserOutputRights()))
            m_rights.insert(entry.toUpper());
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase)
        return;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select OUTPUTNAME from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and OUTPUTLEVEL='Company'"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("OUTPUTGROUP"), Group);
    q.execute();
    while (q.next())
        m_companyNames.insert(q.value(0).toString().trimmed().toUpper());
}

// The override test compares trimmed upper-case names only: a Company row "Invoice " hides a
// System row "INVOICE", whatever the types, while the Company row itself passes.
bool OutputMenuFilter::Admits(const QString &Level, const QString &Name, int Type) const
{
    if (!m_administrator && !m_rights.contains(OutputRightsEntry(Name, Type).toUpper()))
        return false;
    return Level.trimmed().compare(QLatin1String("System"), Qt::CaseInsensitive) != 0
        || !m_companyNames.contains(Name.trimmed().toUpper());
}

bool FillOutputMenu(ui::TAction *Action)
{
    if (!Action)
        return false;
    // The screens' Reports buttons belong to the common screen routines.
    if (Action->objectName().contains(QLatin1String("BTN")))
        return commonHost().FillScreenReportsMenu(Action);
    // The match is exact, letter case included, so a changed action text finds no builder and the
    // answer is false.
    for (const MenuKind &kind : kMenuKinds)
        if (Action->text() == QLatin1String(kind.caption))
            return fillMainWindowMenu(Action, kind);
    return false;
}

void ReportsClickEvent(QAction *Entry)
{
    runOutputEntry(Entry, 0, QStringLiteral("Report"));
}

// The entry is tested here as well because its data is read before runOutputEntry makes its own
// null check.
void AnalysisClickEvent(QAction *Entry)
{
    runOutputEntry(Entry, Entry ? Entry->data().toInt() : 0, QStringLiteral("Views"));
}

} // namespace core
