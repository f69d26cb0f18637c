#pragma once
// Services of customers, suppliers, contacts and CRM that other subsystems
// call. Until the screens behind them are built each opens its placeholder
// through the core's open-routine registry, under the same routine name the
// actions use.

#include <QString>

namespace crm {

// With -1 (no customer) the statement selection dialog comes first, then
// the batch statement printing screen.
void ShowBatchStatementPrinting(int Customer);
// The modal "Tarvane Support" dialog with the support partner's details.
void ShowTarvaneSupport();
// The history notes screen (crm/attachments/frmhistorynotes.*) on the
// owners of one kind ("Customer", "Item", "Call Ticket" ...; any case): a
// non-blank key shows that owner's notes, a blank one lists the owners. A
// word that is not a kind of owner of notes is refused with a message.
void ShowHistoryNotes(const QString &OwnerKind, const QString &Key);
// The activity centre's new note of a row: the notes of that owner, then a
// new note started there ("FUNCTION=ADD" on the screen), unless the screen
// refused the kind or has no such owner (each said in a message).
void AddHistoryNote(const QString &OwnerKind, const QString &Key);
// The linked documents and linked images screens for one kind of owner
// record; a blank kind is every owner, a blank key every record of that
// kind.
void ShowDocumentManagement(const QString &OwnerKind, const QString &Key);
void ShowImageManagement(const QString &OwnerKind, const QString &Key, int Option1, int Option2);

} // namespace crm
