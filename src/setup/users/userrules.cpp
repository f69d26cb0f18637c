/*
 * Holds the checks, defaults and data steps behind the user security screen, without its widgets.
 * LoadSecurityRows turns a user's two rights lists into grid rows and SecurityListsOf turns the
 * ticked rows back into lists; the bracketed suffix of an output's description carries its type
 * between the two. CheckUserRowBeforePost works on the current record and throws RecordRefused to
 * stop a save, while the refusal functions return a message, empty when the step may go on. The
 * workflow copy and delete each run in their own transaction, apart from the save of the user row.
 */
#include "setup/users/userrules.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "core/fieldlookups.h"
#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/userrights.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "setup/setupscreens.h"

#include "core/systemsettings.h"
#include "platform/ui/grideditors.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace setup {

namespace {

const QString kListCustomizingQuestion =
    QStringLiteral("Turning on List Customizing will reset Grid Layouts, Do you wish to continue?");

// Actions that are never granted here: the exempt commands of every user.
bool grantable(const ui::TAction *a)
{
    static const QSet<QString> exempt = {
        QStringLiteral("acMMCustom"),   QStringLiteral("acSMCustomDataScreens"), QStringLiteral("acSMScripts"),
        QStringLiteral("acSMLinks"),    QStringLiteral("acSMEditViews"),         QStringLiteral("acSwitchUser"),
        QStringLiteral("acChangePassword"), QStringLiteral("acFileExit")};
    // An action turned down here gets no row in LoadSecurityRows, so lists rebuilt from those rows
    // do not name it, even if the old SECMOD did.
    return a->category() != QLatin1String("Help") && !exempt.contains(a->name())
        && !a->name().contains(QLatin1String("acBTN")) && a->tag() != -10;
}

QString actionDescription(const ui::TAction *a)
{
    // The ampersands mark menu shortcut letters, so "&Users" is shown as "Users". The prefix is
    // compared in upper case because the action names are written like "acMMCustom".
    QString d = a->text();
    d.remove(QLatin1Char('&'));
    const QString upper = a->name().toUpper();
    if (upper.startsWith(QLatin1String("ACMM")))
        d += QStringLiteral(" (Main Menu Top Level)");
    else if (upper.startsWith(QLatin1String("ACSM")))
        d += QStringLiteral(" (Sub Menu Top Level)");
    return d;
}

QString outputSuffix(int outputType)
{
    // SecurityListsOf reads these texts back to find the output's type, so both places must change
    // together. Types other than 0, 4 and 5 share " (View)" and are saved as [1].
    switch (outputType) {
    case 0: return QStringLiteral(" (Report)");
    case 4: return QStringLiteral(" (Inquiry)");
    case 5: return QStringLiteral(" (Edit View)");
    default: return QStringLiteral(" (View)");
    }
}

bool isAdministrator()
{
    return core::run().IsAdministrator;
}

bool sameUser(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Whether the save changes what the user may do: the administrator flag,
// the granted lists or the inheritance.
bool changesRights(db::DataSet &users)
{
    // A new row has no earlier values to compare with, so on insert only a right actually given
    // counts: ADLEVEL 0 passes, 1 does not. On an edit a change either way counts, so taking the
    // administrator flag away is held back as well.
    const bool inserting = users.state() == db::DataSetState::Insert;
    for (const char *name : {"ADLEVEL", "COPYSECURITYRIGHTS"}) {
        db::Field *f = users.findField(QLatin1String(name));
        if (!f)
            continue;
        if (inserting ? f->asInt() == 1 : f->asInt() != f->oldValue().toInt())
            return true;
    }
    for (const char *name : {"SECMOD", "SECREP", "COPYSECURITYUSERNAME"}) {
        db::Field *f = users.findField(QLatin1String(name));
        if (!f)
            continue;
        // On an edit the texts are compared exactly, so the same names in another order also count
        // as a change.
        if (inserting ? !f->asString().trimmed().isEmpty() : f->asString() != f->oldValue().toString())
            return true;
    }
    return false;
}

void askListCustomizing(db::DataSet &users)
{
    db::Field *f = users.findField(QStringLiteral("ALLOWLISTCONFIG"));
    // Only the step from off to on asks. A row that already had the flag set is saved without the
    // question.
    if (!f || f->asInt() != 1 || f->oldValue().toInt() == 1)
        return;
    if (core::ShowMessageDialog(kListCustomizingQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        == ui::mrYes)
        common::ResetUserGridLayouts(users.fieldByName(QStringLiteral("USERNAME")).asString(), false);
    else
        f->setValue(0);
}

void checkInheritance(db::DataSet &users)
{
    // A source name left in the row while the flag is off is not checked.
    if (users.fieldByName(QStringLiteral("COPYSECURITYRIGHTS")).asInt() != 1)
        return;
    const QString source = users.fieldByName(QStringLiteral("COPYSECURITYUSERNAME")).asString().trimmed();
    if (source.isEmpty())
        throw RecordRefused(kInheritWithoutSource);
    if (core::GetBooleanFieldByKey(kUsers, QStringLiteral("ADLEVEL"), source, QStringLiteral("USERNAME")))
        throw RecordRefused(kInheritFromAdmin);
    // For example, if user A already inherits from user B, letting B inherit from A would close a
    // circle with no rights of its own to start from.
    if (core::InheritanceWouldCycle(users.fieldByName(QStringLiteral("USERNAME")).asString(), source))
        throw RecordRefused(kInheritCircle);
}

// The desktop views: an interval of 0 is 5 minutes; a quadrant without a
// view has no type and no refresh.
void applyDesktopViewDefaults(db::DataSet &users)
{
    for (int n = 1; n <= 4; ++n) {
        const QString digit = QString::number(n);
        db::Field *interval = users.findField(QStringLiteral("REFRESHINTERVAL_") + digit);
        // An interval never given reads as 0 in its editor: 5 too.
        if (interval && interval->asInt() == 0)
            interval->setValue(5);
        db::Field *view = users.findField(QStringLiteral("DESKTOPVIEW_") + digit);
        // A blank view makes the two steps below clear what was left behind: with DESKTOPVIEW_2
        // blank and VIEWTYPE_2 "Chart", the type becomes null and AUTOREFRESH_2 becomes 0, while
        // REFRESHINTERVAL_2 keeps its value or the 5 set above. A dataset without the view field
        // is left alone.
        if (!view || !view->asString().trimmed().isEmpty())
            continue;
        if (db::Field *type = users.findField(QStringLiteral("VIEWTYPE_") + digit); type && !type->isNull())
            type->clear();
        if (db::Field *refresh = users.findField(QStringLiteral("AUTOREFRESH_") + digit); refresh && refresh->asInt() != 0)
            refresh->setValue(0);
    }
}

} // namespace

QList<SecurityRow> LoadSecurityRows(const QString &SecMod, const QString &SecRep)
{
    QList<SecurityRow> rows;
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return rows;
    for (const ui::TAction *a : dm->MainActions->actions()) {
        if (!grantable(a))
            continue;
        rows << SecurityRow{a->category(), a->name(), actionDescription(a), core::RightsListHolds(SecMod, a->name())};
    }
    // Distinct runs over all three columns, so one name with two types gives two rows, each ticked
    // by its own entry in SecRep. There is no order by, so the order of the outputs is not fixed.
    db::Query q(dm->IBDatabase, QStringLiteral("Select distinct OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE from OUTPUTMASTER"),
                dm->ReadTransaction);
    q.execute();
    while (q.next()) {
        const QString name = q.value(0).toString();
        const int type = q.value(2).toInt();
        rows << SecurityRow{q.value(1).toString(), name, name + outputSuffix(type),
                            core::RightsListHolds(SecRep, core::OutputRightsEntry(name, type))};
    }
    return rows;
}

void SecurityListsOf(const QList<SecurityRow> &Rows, QString &SecMod, QString &SecRep)
{
    QStringList actions, outputs;
    for (const SecurityRow &r : Rows) {
        if (!r.AccessGranted)
            continue;
        // A row has no field for its kind, so the description decides between action and output.
        // The opening bracket is part of each test: "(Edit View)" does not contain "(View)". An
        // output "Stock" of type 4 is shown as "Stock (Inquiry)" and comes back as "Stock[4]"; an
        // action has none of the four marks and goes in by name alone.
        const QString &d = r.ActionDescription;
        if (d.contains(QLatin1String("(View)")))
            outputs << r.ActionName + QStringLiteral("[1]");
        else if (d.contains(QLatin1String("(Inquiry)")))
            outputs << r.ActionName + QStringLiteral("[4]");
        else if (d.contains(QLatin1String("(Edit View)")))
            outputs << r.ActionName + QStringLiteral("[5]");
        else if (d.contains(QLatin1String("(Report)")))
            outputs << r.ActionName + QStringLiteral("[0]");
        else
            actions << r.ActionName;
    }
    SecMod = core::BuildCommaText(actions);
    SecRep = core::BuildCommaText(outputs);
}

void CheckUserRowBeforePost(db::DataSet &Users, bool Copying)
{
    // This comes first, and for copies too, so a refused save has asked nothing and changed
    // nothing in the row.
    if (!isAdministrator() && changesRights(Users))
        throw RecordRefused(kAdministratorOnly);
    if (!Copying) {
        askListCustomizing(Users);
        checkInheritance(Users);
    }
    // Runs for copies as well, and after the checks, so a row that was refused does not get the
    // defaults.
    applyDesktopViewDefaults(Users);
}

QString UserDeleteRefusal(const QString &UserName, bool UserIsAdministrator)
{
    // The first refusal that fits is the one shown, so deleting oneself is answered before the
    // administrator's level is looked at.
    if (sameUser(UserName, core::run().CurrentUserName))
        return QStringLiteral("You cannot delete the user that you are currently logged on as");
    // The count takes in every user, not just administrators, so this stops the delete that would
    // leave the table empty.
    if (UserIsAdministrator && common::CountTableRows(kUsers) == 1)
        return QStringLiteral("You cannot delete the default administrator");
    if (UserIsAdministrator && !isAdministrator())
        return QStringLiteral("Only an administrator can delete an administrator");
    return QString();
}

QString PasswordResetRefusal(const QString &UserName)
{
    // Users may reset their own password whatever their level; the names are compared without
    // regard to case or outer blanks.
    if (!isAdministrator() && !sameUser(UserName, core::run().CurrentUserName))
        return QStringLiteral("Only an administrator can reset another user's password");
    return QString();
}

QString CopyUserRefusal()
{
    return isAdministrator() ? QString() : QStringLiteral("Only an administrator can copy a user");
}

void CopyUserWorkflows(const QString &FromUser, const QString &ToUser)
{
    core::TdmModule *dm = core::dmModule();
    db::Database &database = *dm->IBDatabase;
    // These columns belong to the single row and are left out of the copy; USERNAME is left out
    // because the insert gives it the new user's name. WORKFLOWSEQUENCE is not among them, so the
    // copies keep the source's sequence numbers.
    static const QSet<QString> notCopied = {QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"),
                                            QStringLiteral("SYSUSERCREATED"), QStringLiteral("SYSDATEMODIFIED"),
                                            QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("USERNAME")};
    QStringList columns;
    // The columns come from Firebird's system table, so a column added to WORKFLOWS is copied
    // without a change here. The trim matters: these names are stored padded with blanks and would
    // not match the set above.
    db::Query q(&database,
                QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                               "where RDB$RELATION_NAME = 'WORKFLOWS' order by RDB$FIELD_POSITION"),
                dm->ReadTransaction);
    q.execute();
    while (q.next()) {
        const QString column = q.value(0).toString();
        // Column names cannot be bound as parameters and go into the SQL text itself, so each
        // passes checkedIdentifier first.
        if (!notCopied.contains(column))
            columns << core::checkedIdentifier(column, "column");
    }
    q.close();
    const QString list = columns.join(QLatin1Char(','));
    // With columns A and B this gives "insert into WORKFLOWS (USERNAME,A,B) select :TOUSER,A,B
    // from WORKFLOWS". The comma is an argument of its own so that no stray one is left when there
    // are no other columns. Rows the target user already has stay.
    const QString sql = QStringLiteral("insert into WORKFLOWS (USERNAME%1%2) select :TOUSER%1%2 from WORKFLOWS "
                                       "where USERNAME=:FROMUSER order by WORKFLOWSEQUENCE")
                            .arg(columns.isEmpty() ? QString() : QStringLiteral(","), list);
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, sql, {{QStringLiteral("TOUSER"), ToUser}, {QStringLiteral("FROMUSER"), FromUser}}, &t);
    });
}

void DeleteUserWorkflows(const QString &UserName)
{
    core::TdmModule *dm = core::dmModule();
    // Cancelling or failing a later step does not bring these rows back.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase, QStringLiteral("delete from WORKFLOWS where USERNAME=:USERNAME"),
                    {{QStringLiteral("USERNAME"), UserName}}, &t);
    });
}

int DesktopViewLookup(const QString &ViewType)
{
    static const QHash<QString, int> lookups = {
        {QStringLiteral("Analysis"), 1141}, {QStringLiteral("Chart"), 1142}, {QStringLiteral("Pivot"), 1143}};
    // Outer blanks are dropped but case counts: "Chart" gives 1142, "chart" gives 0.
    return lookups.value(ViewType.trimmed(), 0);
}

int ExclusionNameLookup(const QString &ExclusionType)
{
    // "Activity" and "Activity Description" pick from the same lookup.
    static const QHash<QString, int> lookups = {{QStringLiteral("Activity"), 1181},
                                                {QStringLiteral("Activity Description"), 1181},
                                                {QStringLiteral("KPI"), 1182},
                                                {QStringLiteral("Statistic"), 1185}};
    return lookups.value(ExclusionType.trimmed(), 0);
}

int GetNextWorkflowSequence()
{
    // Every user's committed rows.
    return int(common::GetMaxSequence(QStringLiteral("WORKFLOWS"), QStringLiteral("WORKFLOWSEQUENCE"), QString(),
                                      QString(), true));
}

WorkflowFilePrompt &workflowFilePrompt()
{
    // Made at the first call and returned by reference, so a prompt assigned by a test stays in
    // place for the rest of the run unless the test puts the old one back.
    static WorkflowFilePrompt prompt = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), ui::dialogFilter(kWorkflowFileFilter));
    };
    return prompt;
}

bool WorkflowFileShowable(const QString &FileName)
{
    if (FileName.trimmed().isEmpty())
        return false;
    const QFileInfo info(core::ExpandPath(FileName.trimmed()));
    // isFile turns down a folder. The contents are not looked at, so true does not promise that
    // the drawing will load.
    return info.isFile() && info.isReadable();
}

} // namespace setup
