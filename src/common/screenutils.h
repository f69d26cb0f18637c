#pragma once
// Finding and closing the program's open forms, small edits of the main
// window's bars, the scheduler's labels and states in picture combos, and
// in-memory tables' fields from a file. Forms are scanned in the application's order
// (core::FormsInScreenOrder), so the first of two alike is the older.

#include <QColor>
#include <QString>

class QComboBox;
class QMenu;
class QTabWidget;
class QWidget;

namespace db {
class MemTable;
}
namespace ui {
struct SchedulerEvent;
}

namespace common {

// The first open form of that component name (letter case ignored), or null.
QWidget *FindFormByName(const QString &Name);
// The first open form of that caption, or null.
QWidget *FindFormByCaption(const QString &Caption);
// The active page of a page control; -1 without one.
int GetActivePageIndex(const QTabWidget *PageControl);

// The open inquiry screen of that caption, or null.
QWidget *FindInquiryForm(const QString &Caption);
// Closes every open inquiry screen.
void CloseAllInquiries();
// The open edit-view screens beyond the first ("frmEditForm" itself not counted).
int CountEditViewForms();
// Whether the edit-view screen "frmEditForm" is open.
bool IsEditViewFormOpen();
// Stops the script of the first open form whose name contains "frmEditForm"
// and closes it; false when there is none.
bool CloseEditViewForm();

// Takes the first entry of that caption off the main window's Edit Views menu.
void RemoveEditViewMenuItem(const QString &Caption);
// Hides the main window's Quick Launch bar.
void HideQuickLaunchBar();

// The labels (caption, picture of its colour, value the colour), with the
// event's label chosen (index 1 when no label has its colour) when given.
void FillEventLabelCombo(QComboBox *ImageCombo, const ui::SchedulerEvent *Event);
// The four states 0 to 3 (value the number), the event's chosen when given.
void FillEventStateCombo(QComboBox *ImageCombo, const ui::SchedulerEvent *Event);
// The colour of label Index (invalid out of range).
QColor GetEventLabelColor(int Index);
// The first label of that colour; 0 when none has it.
int GetEventLabelIndex(const QColor &Colour);

// MemData's fields become those of a file the memory table wrote (read
// only; its records stay out). A bad file throws with its name. Whether a
// form has a help topic is core::HasScreenHelpTopic.
void LoadMemDataFieldsFromFile(db::MemTable &MemData, const QString &FileName);

} // namespace common
