#pragma once
// The pieces of an edit view's free ("Custom Entry") layout: its data-bound
// editors, each answering the class name scripts and stored layouts know it
// by; the text a check combo or check list keeps for its ticks; and the
// clean-up of layout items a stored layout left without a control.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace db {
class DataSet;
struct FieldDef;
}

namespace ui {
class TLayoutControl;
enum class EditorKind;
}

namespace customscreens {

// The data-aware editor classes a layout may hold, in their order.
const QStringList &customEntryEditorClasses();
// Whether ClassName is one of them (letter case ignored).
bool IsCustomEntryEditorClass(const QString &ClassName);
// The field the editor is bound to; empty for a control of any other class.
QString GetEditorDataField(const QWidget *Editor);

// The editor of a header field in the layout, bound to it on DataSet, with
// the class name of its kind in its "className" property; null for a field
// no editor of the layout shows.
QWidget *CreateCustomEntryEditor(const db::FieldDef &Def, db::DataSet *DataSet, QWidget *Parent);

// The class name and field an editor of the layout answers with (a
// script's editor made in place of a text editor too).
void SetCustomEntryEditorClass(QWidget *Editor, const QString &ClassName, const QString &FieldName);
// The field an editor of the layout is bound to, whatever its class.
QString CustomEntryEditorField(const QWidget *Editor);

// A check combo of the layout bound to the field: its items, ticked as
// the field's comma text names them; ticking writes the comma text.
QWidget *CreateCustomEntryCheckCombo(db::DataSet *DataSet, const QString &FieldName, const QStringList &Items,
                                     QWidget *Parent);
// A check list of the layout bound to the field the same way: one check
// box per item in ColumnCount columns (at least one), filled column by
// column.
QWidget *CreateCustomEntryCheckList(db::DataSet *DataSet, const QString &FieldName, const QStringList &Items,
                                    int ColumnCount, QWidget *Parent);
// The items of such a check combo or check list (false: it is neither).
bool SetCustomEntryCheckItems(QWidget *Editor, const QStringList &Items);
// The captions and ticks of either.
QStringList CustomEntryCheckCaptions(const QWidget *Editor);
QList<bool> CustomEntryCheckStates(const QWidget *Editor);
// Ticks or clears one item as a click on it does.
void SetCustomEntryItemChecked(QWidget *Editor, int Index, bool Checked);

// The editor kind of a header field: the common rule, a currency domain
// making it a currency editor.
ui::EditorKind EditViewEditorKind(const db::FieldDef &Def);
bool IsCurrencyDomain(const QString &Domain);

// The value of the ticks: the captions of the ticked items in item order,
// separated by commas, a caption with a blank in double quotes. Without
// items it stays unassigned (an invalid variant); nothing ticked gives the
// empty text.
QVariant CheckComboValueFromStates(const QStringList &Captions, const QList<bool> &Ticked);
// Ticks the first item of each caption the value names (exact letter
// case); names of no item are ignored and unnamed items keep their state.
// Nothing for a null value or without items.
void CheckComboStatesFromValue(const QVariant &Value, const QStringList &Captions, QList<bool> &Ticked);

// A check list keeps its ticks the same way.
inline QVariant CheckListValueFromStates(const QStringList &Captions, const QList<bool> &Ticked)
{
    return CheckComboValueFromStates(Captions, Ticked);
}
inline void CheckListStatesFromValue(const QVariant &Value, const QStringList &Captions, QList<bool> &Ticked)
{
    CheckComboStatesFromValue(Value, Captions, Ticked);
}

// Takes out every plain item holding no control, in any group; other
// elements stay. An error ends the walk silently.
void RemoveEmptyLayoutItems(ui::TLayoutControl *Layout);

} // namespace customscreens
