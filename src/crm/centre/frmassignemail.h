#pragma once
// "Email Assignment": the small dialog that ties a logged e-mail to a
// customer, a supplier or a document, or unties it; and the Operations
// Centre's list command that uses it.

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QMenu;
class QToolButton;

namespace ui {
class TButtonEdit;
}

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
// The caption right after the user assigned the e-mail shown.
inline const QString kUnAssignEmailCaption = QStringLiteral("Un-Assign Email");

// The dialog itself, made for one use. Assign mode offers "Assign" alone;
// re-assign mode "Re-Assign" and "Un-Assign", the button reading
// "Re-Assign". A command runs only with a type and a value the value box
// accepts; it ends the dialog with a choice (accepted). Closed any other
// way, the dialog is rejected: no choice.
class TfrmAssignEmail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssignEmail(QWidget *parent = nullptr);

    // Re-assign mode when Assigned, with Type and Value shown; a type that
    // is not one of the list's words is kept and shown as it is.
    void setAssignment(const QString &Type, const QString &Value, bool Assigned);
    bool reassignMode() const { return m_reassign; }

    // What the dialog holds now, and whether the e-mail is assigned after
    // the command chosen.
    QString type() const { return m_type; }
    QString value() const;
    bool assigned() const { return m_assigned; }

    // The "Type" list's choice: the value box takes the type's lookup.
    void cbxTypeChange();
    // "Assign" and "Re-Assign"; "Un-Assign".
    void assignClick();
    void unAssignClick();

    QComboBox *cbxType = nullptr;
    ui::TButtonEdit *edtValue = nullptr;
    QToolButton *btnAssign = nullptr;
    QMenu *pmnuAssign = nullptr;
    QAction *acAssign = nullptr;
    QAction *acReAssign = nullptr;
    QAction *acUnAssign = nullptr;

    // Closing is no command: a value typed and not taken is not checked
    // again on the way out.
    void done(int Result) override;

private:
    void setReassignMode(bool Reassign);
    // A command may go ahead: a type, a value, and the value accepted by
    // the value box's check for the type shown.
    bool valueTaken();
    void choose(bool Assigned);

    QString m_type;
    bool m_reassign = false;
    bool m_assigned = false;
    // The type and value last accepted (a preset counts): only a change is
    // checked again.
    QString m_acceptedType;
    QString m_acceptedValue;
};

} // namespace crm
