#pragma once
// User rights as the user row keeps them, and the copies of inherited
// rights.
//
// USERMASTER.SECMOD holds the names of the granted actions, SECREP the
// granted outputs as name + "[" + kind + "]" ("Sales Order[0]"), both as
// comma-separated lists (ParseRightsList): an item with a comma or quote is
// written between double quotes, one with blanks may be. An entry matches
// whole, letter case ignored.
//
// A user whose COPYSECURITYRIGHTS is set takes the rights of the user named
// in COPYSECURITYUSERNAME. The rights are stored as a copy, refreshed by
// CopySecurityRights after every save of a user row. A chain (A takes B's
// rights, B takes C's) resolves to the first user of the chain who keeps
// rights of his own, so A has C's rights as soon as C's change is copied,
// whatever the order of the rows. A chain that ends at a missing user or
// runs in a circle gives empty rights: nobody's rights are borrowed from a
// user who is not there.

#include <QList>
#include <QString>
#include <QStringList>

namespace ui {
class TAction;
}

namespace core {

// --- action rights

// True for the actions the rights pass leaves as they are: the custom menu
// headers, Switch User, Change Password, Exit, the screen commands (tag
// -10) and the Help category.
bool IsRightsExemptAction(const ui::TAction &Action);
// Whether the current user's rights grant the named action: administrators
// every action, others the screen Reports buttons ("acBTN") and the
// actions of GrantedActions (SECMOD), letter case ignored.
bool ActionGrantedToUser(const QString &ActionName, const QString &GrantedActions);
// Enables and shows, or disables and hides, every action of MainActions by
// the current user's rights and the granted-actions list.
void ApplyUserActionRights(const QString &GrantedActions);

// --- output rights

// The current user's granted outputs (SECREP) as stored.
QString CurrentUserOutputRights();
// True when the user is an administrator or holds ReportName + "[0]".
bool CanRunReport(const QString &ReportName);
// Runs the output with the layout "Default" when granted: to an
// administrator, or to a user holding OutputName + "[" + type + "]" (or
// "[1]" when AsView). False when nothing ran.
bool RunOutputWithRights(const QString &OutputName, int OutputType, bool AsView);
// The name the sales screens call it by.
bool RunOutputIfGranted(const QString &OutputName, int OutputType, bool AsView);

// The kind an output's entry carries: 0 report, 4 inquiry, 5 edit view, 1
// every other type (the views 1, 2 and 3).
int OutputRightsKind(int OutputType);
// OutputName + "[" + kind + "]".
QString OutputRightsEntry(const QString &OutputName, int OutputType);
// The entries of a SECMOD or SECREP text: parted at commas, each trimmed,
// an entry between double quotes taken as written ("" for a quote inside).
QStringList ParseRightsList(const QString &RightsText);
// True when the SECMOD or SECREP text holds the entry whole, letter case
// ignored.
bool RightsListHolds(const QString &RightsText, const QString &Entry);

// One user row as the copy of inherited rights sees it.
struct InheritanceRow {
    QString UserName;
    bool CopySecurityRights = false;
    QString CopySecurityUserName;
    QString SecMod;
    QString SecRep;
};
// The rows of the users who inherit, with the rights they end up with.
QList<InheritanceRow> ResolveInheritedRights(const QList<InheritanceRow> &Rows);

// Refreshes the stored rights of every user who inherits, in a transaction
// of its own, committed.
void CopySecurityRights();
// The name other screens call it by.
void ApplyInheritedRights();

// True when UserName taking the rights of SourceUserName would close a
// circle (the source is the user or inherits, directly or along a chain,
// from him), as the stored rows stand now.
bool InheritanceWouldCycle(const QString &UserName, const QString &SourceUserName);

} // namespace core
