#pragma once
// The rules of the user security screen, apart from its widgets: the rows
// of the Security Access grid and the rights lists they give, the checks
// before a user row is saved or deleted, and the copy of a user's
// workflows.
//
// Who may change what: only an administrator may give a user the
// administrator flag, change any user's granted actions and outputs or
// inheritance of rights, copy a user (which copies the rights), reset
// another user's password or delete an administrator. The checks sit in
// the save of the user row itself, so no page or action can go round them.

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace db {
class DataSet;
}

namespace setup {

// The table of the users.
inline const QString kUsers = QStringLiteral("USERMASTER");

// One row of the Security Access grid.
struct SecurityRow {
    QString Category;          // the action's category, the output's group
    QString ActionName;        // the action's or output's name
    QString ActionDescription; // what the grid shows
    bool AccessGranted = false;
};

// The rows for a user's SECMOD and SECREP: every action of the main data
// module's action list that may be granted, in list order, then every
// output of OUTPUTMASTER.
QList<SecurityRow> LoadSecurityRows(const QString &SecMod, const QString &SecRep);
// The rights lists the ticked rows give, in the rows' order.
void SecurityListsOf(const QList<SecurityRow> &Rows, QString &SecMod, QString &SecRep);

// The checks and defaults before a user row (the current record of Users,
// being inserted or edited) is saved. Copying skips the list-customising
// question and the inheritance checks. Throws RecordRefused; a declined
// question changes the row and goes on.
void CheckUserRowBeforePost(db::DataSet &Users, bool Copying);

// The message that refuses deleting the user, empty when the user may go.
QString UserDeleteRefusal(const QString &UserName, bool UserIsAdministrator);
// The message that refuses resetting the user's password, empty when
// allowed.
QString PasswordResetRefusal(const QString &UserName);
// The message that refuses copying a user, empty when allowed.
QString CopyUserRefusal();

// Copies the WORKFLOWS rows of one user to another, committed at once.
void CopyUserWorkflows(const QString &FromUser, const QString &ToUser);

// Messages.
inline const QString kInheritWithoutSource = QStringLiteral("Please select a User to inherit security from");
inline const QString kInheritFromAdmin = QStringLiteral("Sorry you cannot inherit security from an Admin user");
inline const QString kInheritCircle =
    QStringLiteral("Sorry you cannot inherit security from a user who inherits security from this user");
inline const QString kAdministratorOnly =
    QStringLiteral("Only an administrator can change a user's level or security rights");

// Removes every WORKFLOWS row of the user in a transaction of its own,
// committed.
void DeleteUserWorkflows(const QString &UserName);


// --- the Desktop Views, Workflow and Operations Centre Exclusions pages

// The lookup of a quadrant's "View" for its view type ("Analysis",
// "Chart", "Pivot"); 0 for a blank or unknown type (no view to pick).
int DesktopViewLookup(const QString &ViewType);
// The lookup of an exclusion's "Name" for its "Type Excluded"; 0 for none.
int ExclusionNameLookup(const QString &ExclusionType);
// The sequence of a new workflow row: the largest sequence of every user's
// workflows plus 10.
int GetNextWorkflowSequence();
// The same under the name the user editor's new row asks by.
inline int NextWorkflowSequence()
{
    return GetNextWorkflowSequence();
}
// A workflow file's path is kept in a column of 255 characters.
inline constexpr int kMaxWorkflowPath = 255;
inline const QString kWorkflowPathTooLong =
    QStringLiteral("The path is too long, please move the file to another directory");
inline const QString kWorkflowFileFilter =
    QStringLiteral("Tarvane Workflow File (*.dat)|*.dat|All Files (*.*)|*.*");
// Asks the user for a workflow drawing file: its path, empty when
// cancelled. Tests may put their own in place.
using WorkflowFilePrompt = std::function<QString(QWidget *parent)>;
WorkflowFilePrompt &workflowFilePrompt();
// Whether the workflow file can be shown in the preview: named, and a
// readable file after the path's expansion.
bool WorkflowFileShowable(const QString &FileName);

} // namespace setup
