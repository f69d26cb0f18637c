#pragma once
// What the button editors of the Types editor do: the lookup buttons open
// their lookup's pick list, the computer-name button asks for a computer,
// and the type's own buttons (TempOnButtonClick) open a file dialog, a
// folder browser or a lookup chosen by another field of the row, by type
// and focused field. A value is written only when the user confirms the
// dialog or the pick list gives a non-blank value; the record is put in
// edit state only then.
//
// The dialogs are reached through TypesEditorPrompts, so that tests can
// answer the ones of the platform.

#include <QString>
#include <functional>

namespace db {
class DataSet;
}

namespace setup {

struct TypesEditorPrompts {
    // A file to open: the file chosen, empty when cancelled. The filter is
    // written "Text|*.txt|All|*.*".
    std::function<QString(const QString &Filter, const QString &DefaultExt)> PromptFile;
    // A folder; empty when cancelled.
    std::function<QString()> PromptFolder;
    // A computer's name; empty when cancelled.
    std::function<QString()> PromptComputer;
    // The pick list of a lookup number, starting from a text, with the
    // lookup's parameter where it takes one: the key chosen, empty when
    // cancelled.
    std::function<QString(int LookupNumber, const QString &StartText, const QString &Parameter)> PickLookup;
};
// Filled with the platform's dialogs and the lookup catalogue's pick list.
TypesEditorPrompts &typesEditorPrompts();

// The state the buttons keep for one opening of the editor: the filter of
// the general file dialog stays set for later buttons.
struct TypeButtonState {
    QString GeneralFilter = QStringLiteral("All Files (*.*)|*.*");
};

// The type's own button on the focused field of the current record.
void TypeButtonClick(int TypeNumber, const QString &FieldName, db::DataSet &Record, TypeButtonState &State);
// A lookup button: the pick for the lookup number, written into the field;
// ButtonCaption "DS1;dataset;FIELD;" names the field of Record whose value
// is the lookup's parameter.
void LookupButtonClick(int LookupNumber, const QString &ButtonCaption, const QString &FieldName,
                       db::DataSet &Record);
// The computer-name button.
void ComputerButtonClick(const QString &FieldName, db::DataSet &Record);

} // namespace setup
