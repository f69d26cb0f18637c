#pragma once
// The stored texts of the company (COMMONTEXT) offered on any memo: while
// the user is in an editable memo (the pointer over it or the caret in it)
// a small "Common Text" button sits at its top right; a click on it, or F3,
// opens the pick list "Select Text" and puts the chosen text at the caret,
// into the memo's field. A memo named "memGlobalEdit" also gets a
// "Notes Edit" button (F2) that opens the notes editor on its field.
//
// A screen offers the texts on a memo once, when it builds it:
//
//     common::OfferCommonTexts(memSalesNotes);
//
// The buttons are kept in one process-wide list per kind, keyed by the
// memo's window and name, each entry owning its button; leaving the memo
// frees them.

#include <QString>

class QKeyEvent;
class QPlainTextEdit;
class QToolButton;

namespace common {

inline const QString kCommonTextHint = QStringLiteral("Common Text");
inline const QString kNotesEditHint = QStringLiteral("Notes Edit");

// Watches the memo: entering it (pointer or focus) adds its buttons, leaving
// it (neither pointer nor focus) removes them, F3 and F2 click them.
void OfferCommonTexts(QPlainTextEdit *Memo);

// The memo is entered: its stale entries are dropped and, when it can be
// edited, its buttons made and registered.
void CommonTextMouseEnter(QPlainTextEdit *Memo);
// The memo is left: its buttons are freed and unregistered.
void CommonTextMouseLeave(QPlainTextEdit *Memo);
// The "Common Text" button: the chosen text at the caret, the memo's
// dataset in edit and its field holding the memo's new text. A memo
// without a dataset or a field is told so as an error.
void CommonTextClick(QPlainTextEdit *Memo);
// The "Notes Edit" button: the notes editor on the memo's dataset and field.
void NotesEditClick(QPlainTextEdit *Memo);
// F3 and F2 in a memo that is offered the texts; true when the key was
// taken (a memo without that button lets it pass).
bool AllNotesKeyDown(QPlainTextEdit *Memo, QKeyEvent *Key);

// The registered buttons of the memo, or null.
QToolButton *CommonTextButton(const QPlainTextEdit *Memo);
QToolButton *NotesEditButton(const QPlainTextEdit *Memo);

} // namespace common
