#pragma once
// The kinds of record that attachments belong to: for each, the key column
// whose value links an attachment to its owner and the word each store
// (history notes, documents, images) files it under. The words differ
// between the stores (a purchase order's notes are "Purchase", its
// documents "Purchasing"); a blank word means that store keeps nothing for
// the owner. Words are compared ignoring case and stored as passed.

#include <QList>
#include <QString>
#include <QStringList>

namespace crm {

struct OwnerKind {
    QString notesWord;     // "Customer"; blank: no history notes
    QString documentsWord; // "Purchasing"; blank: no linked documents
    QString imagesWord;    // blank: no linked images
    QString keyColumn;     // "CUSTOMER"
    bool documentFolder = false; // its documents also live in a folder on disk
};

// Every kind of owner, in the order of the stores' tables.
const QList<OwnerKind> &OwnerKinds();

// The owner lists of the history notes screen, one per notes word; the
// position in the list is the kind's number (the list view's tag).
struct NotesOwnerKind {
    QString word;        // "Company Asset"
    QString caption;     // "Company Asset History Notes"
    QString table;       // "RESOURCEMASTER"
    QString condition;   // "RESOURCETYPE = 'Asset'"; blank: every row
    QStringList fields;  // listed columns, in order
    QStringList captions;
    QString keyColumn;
};
const QList<NotesOwnerKind> &NotesOwnerKinds();
// The kind's number, or -1 for a word outside the table (any case).
int NotesOwnerKindIndex(const QString &Word);
// The words whose notes are one owner's: a job and its quote, a sales order
// and its quote, share their notes; every other kind has its own word.
QStringList NotesFamily(const QString &Word);

// The settings boxes of a linked document; the documents screen shows those
// of the document's type.
enum DocumentBox : unsigned {
    CopyToJobs = 1u << 0,
    CopyToSales = 1u << 1,
    CopyToPurchases = 1u << 2,
    CopyToAssemblies = 1u << 3,
    PrintWithOrder = 1u << 4,
    PrintWithStatement = 1u << 5,
    PrintWithQuote = 1u << 6,
    CopyToSalesInvoice = 1u << 7,
};
// What a type of owner leaves blank: the copies to job orders and sales
// orders, the print box captioned for orders.
inline constexpr unsigned kDefaultDocumentBoxes = CopyToJobs | CopyToSales;

// One type of owner of linked documents: the lookup its "Linked To" field
// picks the owner with (0: the link is never typed, it comes with the record
// that opens the screen) and the boxes shown for it.
struct DocumentTypeRule {
    QString word;             // "Customer"
    int linkLookup = 0;       // 1015
    unsigned boxes = kDefaultDocumentBoxes;
    bool printsWithInvoice = false; // the print box reads "with invoice"
};
const QList<DocumentTypeRule> &DocumentTypeRules();
// The rule of a type word (any case); null for a blank or unknown word.
const DocumentTypeRule *FindDocumentType(const QString &Word);

} // namespace crm
