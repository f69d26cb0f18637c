#pragma once
// The unbound editors of the order screens' creation dialogs: a lookup
// editor of a lookup number and a date editor, and the date entered.

#include <QDate>

class QBoxLayout;
class QDialog;
class QFormLayout;
class QPushButton;
class QWidget;

namespace ui {
class TButtonEdit;
class TTypedDateTimeEdit;
}

namespace documents {

// A lookup editor of that lookup number.
ui::TButtonEdit *LookupEdit(QWidget *Parent, const char *Name, int Lookup);
// A lookup editor of codes typed in upper case, at most Length long.
ui::TButtonEdit *UpperCaseLookupEdit(QWidget *Parent, const char *Name, int Lookup, int Length);
// Lays Form out over Dialog with "Create" and "Cancel" below it: Cancel
// rejects; the answer is the Create button (btnCreate), whose click is the
// caller's.
QPushButton *CreateDialogButtons(QDialog *Dialog, QFormLayout *Form);
// "OK" (btnOK, the default button) and "Cancel" (btnCancel) at the right of
// a row added to Column; OK accepts and Cancel rejects Dialog.
void AddOkCancelButtons(QDialog *Dialog, QBoxLayout *Column, QPushButton *&Ok, QPushButton *&Cancel);
ui::TTypedDateTimeEdit *DateEdit(QWidget *Parent, const char *Name);
// The date entered (after the typed text is taken); invalid when blank.
QDate DateOf(ui::TTypedDateTimeEdit *Edit);

} // namespace documents
