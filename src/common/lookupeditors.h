#pragma once
// The lookup editors of the edit repository: the six button editors that
// lookup fields bind to by name (core::kGridOneButtonLookup …, named in
// core/editrepository.h) and their handlers, what every lookup field of
// every screen does when its button (or F3) is pressed, when a code is
// typed into it and the field is left, and when it is entered.
//
// - The button opens the pick list of the field's lookup number (the tag
//   of its column, vertical-grid row or edit) seeded with what was typed,
//   and writes the choice into the field (its dataset put into edit).
// - A typed code is checked against its table (DuplicateError); an
//   unknown one is refused with the check's message ("Sorry - This
//   Supplier does not exist"), a known one is written as stored.
// - Dependent lookups take their parent from the neighbouring field: a
//   location from its warehouse, a batch, colour, grade, size or revision
//   from the item; a parameterised lookup (3000 and up) from the source its
//   first button names ("DS;dataset;FIELD" or "ST;editor"; "NOVAL" as a
//   fourth item: no check of typed values).
// - The second button of the form editors opens the screen that maintains
//   the looked-up table (or reads a bar code).
// - Entering an editor fills its type-ahead list (PopulateLookupStrings)
//   while the company setting USEEDITLOOKUPITEMS is on.
//
// Sender is the button editor; in a grid, the editor of the focused cell.

#include <QString>

class QLineEdit;

namespace ui {
class TButtonEdit;
class TDBVerticalGrid;
class TGridView;
struct ButtonEditorItem;
}

namespace core {
class CommonHost;
}

namespace common {

// The common routines the core calls (core/commonhost.h); the program
// installs it (core::installCommonHost).
core::CommonHost &commonHost();

// Registers the six button editors with the editors of the user interface,
// each with the handlers below, afresh (no type-ahead list, no lookup
// number yet); the program installs them at start. Uninstalled, an editor
// bound to one of the names has no item and its buttons do nothing.
void installLookupEditors();
void uninstallLookupEditors();

// --- grid columns and vertical-grid rows (GridOneButtonLookup and its
// read-only twin)
void GridOneButtonLookupPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex);
void GridOneButtonLookupPropertiesValidate(ui::TButtonEdit *Sender, QString &DisplayValue, QString &ErrorText,
                                           bool &Error);
// The lookup of the column's number without a search text.
void ParamGridOneButtonLookupPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex);

// --- button edits of forms (EditTwoButtonLookup, EditOneButtonLookup,
// EditLookupAndScan)
void EditTwoButtonLookupPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex);
void EditTwoButtonLookupPropertiesChange(ui::TButtonEdit *Sender);
void EditTwoButtonLookupPropertiesValidate(ui::TButtonEdit *Sender, QString &DisplayValue, QString &ErrorText,
                                           bool &Error);
// A form's button edit whose property kKeepsRefusedText is true keeps a
// refused text, selected, for the user to mend (others are emptied); the
// text refused last is then its property kRefusedText (empty once a text
// is accepted), so that a dialog does not ask about it a second time.
inline constexpr char kKeepsRefusedText[] = "keepsRefusedText";
inline constexpr char kRefusedText[] = "refusedText";

// Opens the screen that maintains the table of the lookup number (through
// the action that opens it); 0 says "No lookup assigned to this field".
void OpenLookupMaintenance(int LookupNumber);

// Fills the type-ahead list for the lookup number (ParamVal1: the parent
// value from 3000 up): into the repository item Sender, unless
// ActualSender is an editor with a list of its own; the editor offers the
// list either way.
void PopulateLookupStrings(int iLookupIndex, ui::ButtonEditorItem *Sender, const QString &ParamVal1,
                           ui::TButtonEdit *ActualSender);

// Entering an editor of the three form items, or a grid cell's editor:
// with USEEDITLOOKUPITEMS on, the type-ahead list of its number, filled
// once per number (each time for a parent value).
void cxEditOnEnterOneButton(ui::TButtonEdit *Sender);
void cxEditOnEnterTwoButton(ui::TButtonEdit *Sender);
void cxEditOnEnterScan(ui::TButtonEdit *Sender);
void cxGridViewOnEditing(ui::TButtonEdit *Sender);

// An apostrophe typed just before the cursor becomes a backquote (names of
// customers, suppliers and their contacts).
void DeQuoteTextPropertiesChange(QLineEdit *Sender);
// The computer browser (core::BrowseForComputer) as the editors ask it.
QString PromptComputerName();
// ComputerBrowser's button: the name asked for goes into the grid cell the
// editor edits (its field, the record put in edit), the field of a
// data-bound editor ("Field is not Assigned!" when it names none), or the
// editor's text.
void ComputerBrowserPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex);

// --- the text and field of an editor
// The text a lookup starts its search with: with the company setting
// USEEDITLOOKUPITEMS on, the editor's text before the cursor (before the
// selection when there is one), else its whole text.
void GetTextBeforeCursor(const QLineEdit *Edit, QString &Text);
// The field of the first column (row) whose tag is Tag; FieldName is left
// as it is when there is none.
void GetColumnFieldNameByTag(int Tag, const ui::TGridView *View, QString &FieldName);
void GetRowFieldNameByTag(int Tag, const ui::TDBVerticalGrid *Grid, QString &FieldName);


} // namespace common
