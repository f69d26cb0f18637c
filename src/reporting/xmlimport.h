#pragma once
// XML read back into the database. Orders and invoices: the document
// reader that turns one order document into a header record and its line
// records (with the caller's field mappings and fixed values), and the
// writers of the header (with its new number) and of the lines, in the
// caller's transaction. Any table: its rows found anywhere in the text,
// each updated or inserted by its key columns, all in one transaction.
//
// What comes from outside is never trusted: a text or file over 64 MB, a
// DOCTYPE (no entity is ever expanded, none fetched), XML that is not well
// formed, a party, type or line code the company does not hold, a value
// that is not one of its column, and a mapping that names a column the
// table does not have are refused with a message before anything is
// written. RECID, SYSUNIQUEID and the audit columns are never taken from
// the XML, a mapping or a fixed value; computed columns are left out.
// Values reach the statements only as parameters.

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace db {
class Transaction;
}

namespace reporting {

// The largest XML text or file an import reads.
constexpr qint64 kMaxImportXmlBytes = qint64(64) * 1024 * 1024;

// One element of an import document: its attributes, its own text (the
// text nodes directly inside it that are not only blanks) and its child
// elements, in document order.
struct XmlElement {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;
    QList<XmlElement> children;
};

// The text read into elements. Refused: a blank text ("XML is empty"),
// more than 64 MB, a DOCTYPE, XML that is not well formed (the reader's
// text with line and column). A text whose first non-blank characters are
// "&lt;" (a document escaped as a whole) is unescaped once before.
XmlElement ReadImportXml(const QString &Xml);
// Every element of that name (ignoring case) below Parent, depth first in
// document order.
QList<const XmlElement *> FindXmlElements(const XmlElement &Parent, const QString &Name);
// The whole text of an import file: refused when larger than 64 MB
// (before it is read) or when it cannot be read.
QString ReadImportXmlFile(const QString &FileName);

// One document kind that the order import writes.
struct OrderImportKind {
    QString Kind;          // "Sales Order" …
    QString HeaderTable;   // SALESHEADER …
    QString LineTable;     // SALESLINES …
    QString Generator;     // SALESORDERNO …
    QString TypesTable;    // SALESTYPES … (rules table for assemblies and invoices)
    QString NumberingKey;  // the column of TypesTable the numbering reads
    QString DateColumn;    // ORDERDATE or INVOICEDATE
    QString HeaderElement; // "orderheader" or "invoiceheader"
    QString LineElement;   // "orderline" or "invoiceline"
    QString PartyColumn;   // CUSTOMER, SUPPLIER or blank
    QString PartyTable;    // CUSTOMERMASTER, SUPPLIERMASTER or blank
};
// The kind of that name (ignoring case): "Sales Order", "Job Order",
// "Purchase Order", "Assembly Order" or "Sales Invoice"; null for any other.
const OrderImportKind *FindOrderImportKind(const QString &Kind);

// One row read from the XML: its columns (upper case, in the order they
// were first given) with their values converted to the columns' kinds; a
// null QVariant is no value.
struct ImportRecord {
    QStringList Columns;
    QVariantList Values;

    int indexOf(const QString &Column) const;
    QVariant value(const QString &Column) const;
    void set(const QString &Column, const QVariant &Value);
};

// One document: the header record and its lines.
struct ParsedOrder {
    ImportRecord Header;
    QList<ImportRecord> Lines;
};

// The mapping and fixed-value texts of an import (COLUMN=entry pairs, one
// a line, or separated by commas in a text without a carriage return).
struct ImportMappings {
    QString HeaderFieldMapping;
    QString HeaderFixedFieldValues;
    QString LineFieldMapping;
    QString LineFixedFieldValues;
};

// Reads one document whose header element is Header (or lies below it) into
// Order, checking its codes against the company's masters. The header
// record starts with companyname, the current company's name (a companyname
// element of the XML is not read); it is written only to a header table
// that has such a column. Document is the
// header's place in the XML (1 for the first), named in every refusal:
// "Sales Order 2 of the XML, line 3: ORDERQTY \"abc\" is not a number".
// Refused: no header element ("XML order header node was not found").
// KnownCodes, when given, keeps the codes found in their masters from one
// document to the next of the same import, so each is looked up once.
bool ParseOrderXML(const OrderImportKind &Kind, const XmlElement &Header, ParsedOrder &Order,
                   const ImportMappings &Mappings, int Document = 1, QSet<QString> *KnownCodes = nullptr);
// The same from a whole XML text.
bool ParseOrderXML(const QString &OrderType, const QString &XML, ParsedOrder &Order, const ImportMappings &Mappings);

// A user script's look at each row just before it is written: the event
// "XMLHeaderBeforePost" or "XMLLineBeforePost", the table, and the row,
// whose values it may change (its columns stay the same).
using ImportRowEvent = std::function<void(const QString &Event, const QString &Table, ImportRecord &Row)>;

// Writes the header in Transaction (which must be active) and returns its
// number: drawn from the generator with the type's prefix when its
// numbering is "Automatic" (again while a header holds it), else the
// number the XML gave. Event, when given, sees the header first.
QString ImportOrderHeader(const OrderImportKind &Kind, const ImportRecord &Header, db::Transaction &Transaction,
                          const ImportRowEvent &Event = {});

// Prices one line before it is written: the price columns of
// AddPriceFieldNames set on Line for the party and the pricing date.
using ImportLinePricer =
    std::function<void(const QString &LinesTable, ImportRecord &Line, const QString &Party, const QDate &PriceDate)>;

// The price columns a priced line adds, each appended to Fields when not
// there yet (exact names): the purchase ones or the sales ones, then
// PRICEOVERRIDE.
void AddPriceFieldNames(bool Purchase, QStringList &Fields);

// Writes the lines under OrderNumber in Transaction; Event, when given,
// sees each line first; with CalculatePrices it is then priced by Pricer.
// True when the last line written was stored (false when there were none).
bool ImportOrderLines(const QString &LinesTable, QList<ImportRecord> &Lines, const QString &OrderNumber,
                      db::Transaction &Transaction, bool CalculatePrices, const QString &Party,
                      const QDate &OrderDate, const ImportLinePricer &Pricer, const ImportRowEvent &Event = {});

// --- the table import

// Reads every element named TableName (ignoring case) at any depth below
// the root into Rows, one record each: its attributes and child elements
// that are columns of the table, then the mapped elements (found anywhere
// below the row, none leaving the column empty), then the fixed values
// (fixed over mapped over children). An element or attribute holding
// "null" leaves its column empty. Every record holds the same columns, in
// the order they were first met, the mapped and fixed ones last. Refused
// before anything is read: a table that does not exist, what ReadImportXml
// refuses, a mapping or fixed value naming a column the table lacks, no
// row element ("XML order header node was not found") and a value its
// column cannot take ("Row 2 of the XML: QTY \"abc\" is not a number").
bool BuildTableImportData(const QString &TableName, const QString &XML, QList<ImportRecord> &Rows,
                          const QString &HeaderFieldMapping, const QString &HeaderFixedFieldValues);

// Writes each row of the XML into TableName: an update of its non-empty
// columns other than the keys when a row with the same values in every key
// column of KeyField (a comma list) exists, else an insert of its non-empty
// columns. All rows go in one transaction: a row the database refuses
// leaves the table as it was and raises "Row n of the XML: " + the
// database's message. Event, when given, sees each row just before it is
// written ("XMLHeaderBeforePost"). Returns one line per row, its key
// values as comma text, each line ending in a line break.
QString ImportXMLToTable(const QString &TableName, const QString &KeyField, const QString &XML,
                         const QString &HeaderFieldMapping = QString(),
                         const QString &HeaderFixedFieldValues = QString(), const ImportRowEvent &Event = {});

} // namespace reporting
