#include "core/userrights.h"

#include "core/valuelists.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <QTimer>
#include <QToolBar>
#include <QSet>

namespace core {

namespace {

const QString kReadUsers = QStringLiteral(
    "select USERNAME,COPYSECURITYRIGHTS,COPYSECURITYUSERNAME,SECMOD,SECREP from USERMASTER");
// Inherited rights are worked out again from their source every time, and
// written in the transaction that read it: what they replace is only an
// older copy, so the update checks nothing.
const QString kWriteRights =
    QStringLiteral("Update USERMASTER set SECMOD=:SECMOD,SECREP=:SECREP where USERNAME=:USERNAME");

QList<InheritanceRow> readRows(db::Database &database, db::Transaction *t)
{
    QList<InheritanceRow> rows;
    db::Query q(&database, kReadUsers, t);
    q.execute();
    while (q.next()) {
        InheritanceRow r;
        r.UserName = q.value(0).toString();
        r.CopySecurityRights = q.value(1).toInt() == 1;
        r.CopySecurityUserName = q.value(2).toString();
        r.SecMod = q.value(3).toString();
        r.SecRep = q.value(4).toString();
        rows << r;
    }
    return rows;
}

} // namespace

int OutputRightsKind(int OutputType)
{
    switch (OutputType) {
    case 0:
    case 4:
    case 5:
        return OutputType;
    default:
        return 1;
    }
}

QString OutputRightsEntry(const QString &OutputName, int OutputType)
{
    return OutputName + QLatin1Char('[') + QString::number(OutputRightsKind(OutputType)) + QLatin1Char(']');
}

QStringList ParseRightsList(const QString &RightsText)
{
    // Entries part at commas only: an output's name keeps its blanks
    // whether or not the entry was written between quotes.
    QStringList entries;
    QString entry;
    bool quoted = false;
    bool wasQuoted = false;
    const auto finish = [&] {
        const QString done = wasQuoted ? entry : entry.trimmed();
        if (!done.isEmpty())
            entries << done;
        entry.clear();
        wasQuoted = false;
    };
    for (int i = 0; i < RightsText.size(); ++i) {
        const QChar c = RightsText.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                entry += c;
            else if (i + 1 < RightsText.size() && RightsText.at(i + 1) == QLatin1Char('"'))
                entry += RightsText.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && entry.trimmed().isEmpty()) {
            entry.clear();
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            finish();
        } else if (!wasQuoted) {
            entry += c;
        }
    }
    finish();
    return entries;
}

bool RightsListHolds(const QString &RightsText, const QString &Entry)
{
    return ParseRightsList(RightsText).contains(Entry, Qt::CaseInsensitive);
}

QList<InheritanceRow> ResolveInheritedRights(const QList<InheritanceRow> &Rows)
{
    QHash<QString, const InheritanceRow *> byName;
    for (const InheritanceRow &r : Rows)
        byName.insert(r.UserName, &r);

    QList<InheritanceRow> resolved;
    for (const InheritanceRow &r : Rows) {
        if (!r.CopySecurityRights)
            continue;
        InheritanceRow out = r;
        out.SecMod.clear();
        out.SecRep.clear();
        // Follow the chain to the first user who keeps rights of his own.
        QSet<QString> seen{r.UserName};
        const InheritanceRow *source = byName.value(r.CopySecurityUserName);
        while (source && source->CopySecurityRights && !seen.contains(source->UserName)) {
            seen.insert(source->UserName);
            source = byName.value(source->CopySecurityUserName);
        }
        if (source && !source->CopySecurityRights) {
            out.SecMod = source->SecMod;
            out.SecRep = source->SecRep;
        }
        resolved << out;
    }
    return resolved;
}

void CopySecurityRights()
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase)
        return;
    db::Database &database = *dm->IBDatabase;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        const QList<InheritanceRow> rows = readRows(database, &t);
        QHash<QString, InheritanceRow> stored;
        for (const InheritanceRow &r : rows)
            stored.insert(r.UserName, r);
        for (const InheritanceRow &r : ResolveInheritedRights(rows)) {
            const InheritanceRow &now = stored[r.UserName];
            if (now.SecMod == r.SecMod && now.SecRep == r.SecRep)
                continue;
            db::execSql(database, kWriteRights,
                        {{QStringLiteral("SECMOD"), r.SecMod},
                         {QStringLiteral("SECREP"), r.SecRep},
                         {QStringLiteral("USERNAME"), r.UserName}},
                        &t);
        }
    });
}

void ApplyInheritedRights()
{
    CopySecurityRights();
}

bool InheritanceWouldCycle(const QString &UserName, const QString &SourceUserName)
{
    if (SourceUserName.compare(UserName, Qt::CaseInsensitive) == 0)
        return true;
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase)
        return false;
    QHash<QString, InheritanceRow> byName;
    for (const InheritanceRow &r : readRows(*dm->IBDatabase, dm->ReadTransaction))
        byName.insert(r.UserName.toUpper(), r);
    QSet<QString> seen;
    QString at = SourceUserName.toUpper();
    while (byName.contains(at) && byName.value(at).CopySecurityRights && !seen.contains(at)) {
        seen.insert(at);
        at = byName.value(at).CopySecurityUserName.toUpper();
        if (at == UserName.toUpper())
            return true;
    }
    return false;
}

// --- action rights

namespace {

// The custom menu headers: the menus behind them are built from the user's
// own entries.
const char *const kExemptActions[] = {"acMMCustom",    "acSMCustomDataScreens", "acSMScripts",
                                      "acSMLinks",     "acSMEditViews",         "acSwitchUser",
                                      "acChangePassword", "acFileExit"};
// Superseded by the data sheets: never offered.
const char *const kSupersededActions[] = {"acMobilitySalesSheetMatrix", "acMobilityDataSheetMatrix",
                                          "acMobilitySalesSheets", "acMobilityDataSheets"};

void setGranted(ui::TAction &action, bool granted)
{
    action.setEnabled(granted);
    action.setVisible(granted);
}

bool isOutputCaption(const QString &caption)
{
    return caption == QLatin1String("Reports") || caption == QLatin1String("Views")
        || caption == QLatin1String("Inquiries");
}

// The data-screens edition offers the menu headers, the timesheets and the
// granted output sub-menus only.
bool dataScreensGranted(const ui::TAction &action, const QString &grantedActions)
{
    const QString name = action.objectName();
    if (name.compare(QLatin1String("acTimesheets"), Qt::CaseInsensitive) == 0 || name.contains(QLatin1String("acMM")))
        return true;
    if (name.contains(QLatin1String("acSM")))
        return isOutputCaption(action.text())
            && (run().IsAdministrator || RightsListHolds(grantedActions, name));
    return false;
}

} // namespace

bool IsRightsExemptAction(const ui::TAction &Action)
{
    const QString name = Action.objectName();
    for (const char *exempt : kExemptActions)
        if (name == QLatin1String(exempt))
            return true;
    return Action.tag() == -10 || Action.category() == QLatin1String("Help");
}

bool ActionGrantedToUser(const QString &ActionName, const QString &GrantedActions)
{
    return run().IsAdministrator || ActionName.contains(QLatin1String("acBTN"))
        || RightsListHolds(GrantedActions, ActionName);
}

void ApplyUserActionRights(const QString &GrantedActions)
{
    TdmModule *dm = dmModule();
    TfrmMain *main = frmMain();
    if (main)
        main->setUpdatesEnabled(false);
    // The bars come back and the desktop views start whatever the pass did.
    struct Finish {
        TfrmMain *main;
        ~Finish()
        {
            if (!main)
                return;
            if (main->QuickLaunchBar)
                main->QuickLaunchBar->hide();
            main->setUpdatesEnabled(true);
            if (main->DesktopViews)
                main->DesktopViews->start();
        }
    } finish{main};
    if (!dm || !dm->MainActions)
        return;
    const QStringList granted = ParseRightsList(GrantedActions);
    QSet<QString> grantedNames;
    for (const QString &name : granted)
        grantedNames.insert(name.trimmed().toUpper());
    const RunState &r = run();
    for (ui::TAction *action : dm->MainActions->actions()) {
        const QString name = action->objectName();
        if (!IsRightsExemptAction(*action)) {
            if (r.DataScreensMode)
                setGranted(*action, dataScreensGranted(*action, GrantedActions));
            else
                setGranted(*action, r.IsAdministrator || name.contains(QLatin1String("acBTN"))
                                        || grantedNames.contains(name.toUpper()));
        }
        if (name == QLatin1String("acLookupFields"))
            setGranted(*action, IsMakerCompany());
        if (name == QLatin1String("acChangeCompany"))
            run().ChangeCompanyGranted = action->isEnabled();
    }
    for (const char *superseded : kSupersededActions)
        if (ui::TAction *action = dm->MainActions->find(QLatin1String(superseded)))
            setGranted(*action, false);
}

// --- output rights

QString CurrentUserOutputRights()
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return QString();
    return db::selectValue(*dm->IBDatabase, QStringLiteral("select SECREP from USERMASTER where USERNAME=:UN"),
                           {{QStringLiteral("UN"), run().CurrentUserName}}, dm->ReadTransaction)
        .toString();
}

bool CanRunReport(const QString &ReportName)
{
    return run().IsAdministrator || RightsListHolds(CurrentUserOutputRights(), ReportName + QStringLiteral("[0]"));
}

bool RunOutputWithRights(const QString &OutputName, int OutputType, bool AsView)
{
    if (!run().IsAdministrator) {
        const QString entry = OutputName + QLatin1Char('[') + (AsView ? QStringLiteral("1") : QString::number(OutputType))
            + QLatin1Char(']');
        if (!RightsListHolds(CurrentUserOutputRights(), entry))
            return false;
    }
    return outputHost().RunOutputByName(OutputByName(OutputName, OutputType)).ran();
}

bool RunOutputIfGranted(const QString &OutputName, int OutputType, bool AsView)
{
    return RunOutputWithRights(OutputName, OutputType, AsView);
}

} // namespace core
