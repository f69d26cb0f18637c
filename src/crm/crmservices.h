#pragma once
// Services of customers, suppliers, contacts and CRM that other subsystems
// call. Those whose screens are not built here yet open their placeholders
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
// "Document Management" (crm/attachments/frmdocuments.*): every linked
// document (kind and key blank), those of one type word (key blank), or
// those of one owner, whose new documents take its type and key.
void ShowDocumentManagement(const QString &OwnerKind, const QString &Key);
// "View Documents" (crm/attachments/frmviewdocuments.*): the documents of
// one owner (or of one type, key blank), its documents folder brought in
// step first where the company keeps folders for its kind.
void ViewDocuments(const QString &OwnerKind, const QString &Key);
// The linked images screen for one kind of owner record; a blank kind is
// every owner, a blank key every record of that kind.
void ShowImageManagement(const QString &OwnerKind, const QString &Key, int Option1, int Option2);

} // namespace crm
