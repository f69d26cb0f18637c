#pragma once
// Services of customers, suppliers, contacts and CRM that other subsystems
// call. Those whose screens are not built here yet open their placeholder
// through the core's open-routine registry, under the same routine name the
// actions use.

#include <QString>

namespace crm {

// "Customer Statement Printing" (crm/customers/frmbatchstatementprinting.*)
// on a statement run; with -1 the "Customer Statements" dialog makes the
// run first (nothing follows when it is cancelled).
void ShowBatchStatementPrinting(qint64 RunId);
// A one-customer statement run as at today for the current user; its id.
qint64 CreateSingleCustomerStatement(const QString &Customer);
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
// "Document Management" (crm/attachments/frmdocuments.*): every linked
// document (kind and key blank), those of one type word (key blank), or
// those of one owner, whose new documents take its type and key.
void ShowDocumentManagement(const QString &OwnerKind, const QString &Key);
// "View Documents" (crm/attachments/frmviewdocuments.*): the documents of
// one owner (or of one type, key blank), its documents folder brought in
// step first where the company keeps folders for its kind.
void ViewDocuments(const QString &OwnerKind, const QString &Key);
// The linked images (crm/attachments/frmimages.*, frmviewimages.*): Image
// Management lists and edits them, View Images is one owner's read-only
// list. A blank kind keeps the list the open screen has (every image when
// it is made), a blank key is every owner of the kind; a line id other
// than 0 is one order line's images (kinds "SalesLine", "JobLine" ...,
// the key the order number).
void ShowImageManagement(const QString &OwnerKind, const QString &Key, qint64 LineId);
void ViewImages(const QString &OwnerKind, const QString &Key, qint64 LineId);
// "Customer Statistics" (crm/customers/frmcustomerstats.*), positioned on
// the customer when it is listed; an open screen is only brought forward.
void ShowCustomerStatistics(const QString &Customer);

} // namespace crm
