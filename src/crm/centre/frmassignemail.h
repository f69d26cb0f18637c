#pragma once
// "Email Assignment": the small dialog that ties a logged e-mail to a
// customer, a supplier or a document, or unties it; and the Operations
// Centre's list command that uses it.

#include <QString>
#include <QStringList>

class QAction;

namespace crm {

class IActivityCentre;

// The dialog's "Type" words, in order.
const QStringList &EmailAssignmentTypes();
// The lookup number of the "Value" box for a type word; 0 for none.
int EmailAssignmentLookup(const QString &Type);

// Shows the dialog modally: in re-assign mode with Type and Value preset
// when Assigned, else in assign mode. True when the user chose a command
// with a value; Type and Value come back from the dialog, Assigned false
// after "Un-Assign".
bool SelectEmailAssignment(QString &Type, QString &Value, bool &Assigned);

// "Assign Email" / "Re-Assign Email" / "Un-Assign Email" of the list
// pop-up on the current row: the assignment written, Command's caption
// following it, the list refreshed on the same row.
void AssignActivityEmail(IActivityCentre &Centre, QAction &Command);
// The caption the command takes for an e-mail: "Re-Assign Email" when it
// is assigned, else "Assign Email".
QString AssignEmailCaption(bool Assigned);

} // namespace crm
