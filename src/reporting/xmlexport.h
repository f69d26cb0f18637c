#pragma once
// Tables, queries and whole orders (header with lines) written as XML
// documents for scripts and the web service, returned as text and, when a
// file is named, saved whole in UTF-8.
//
// The document: the declaration, one root ("tarvaneexport" for a table,
// "salesorder" … for orders), one element per row named after the table
// in lower case ("orderheader" or "invoiceheader" for orders), each
// beginning with companyname and then one lower-case element per field in
// the result's order; an order's line elements ("orderline" or
// "invoiceline") follow its fields. A tab per level, LF between elements.
// RECID, SYSUNIQUEID and the four audit columns are never written; a blank
// value is left out unless empty values are exported. Values are written in
// the program's text form: dates and times in the run's formats, numbers
// with "." decimals, True and False.
//
// Every name that reaches a statement's text (the table, the included and
// excluded fields) is first checked against the catalogue; order numbers
// travel as parameters; a script's own SQL runs in a read-only transaction.

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace reporting {

// One order kind of the export: its tables, key and element names.
struct XmlOrderTables {
    QString OrderType;     // "Sales Order" …
    QString HeaderTable;   // SALESHEADER …
    QString LinesTable;    // SALESLINES …
    QString KeyColumn;     // ORDERNUMBER or INVOICENUMBER
    QString RootElement;   // "salesorder" …
    QString HeaderElement; // "orderheader" or "invoiceheader"
    QString LineElement;   // "orderline" or "invoiceline"
};
// The kind of that order type (ignoring case); null for any other.
const XmlOrderTables *FindXmlOrderTables(const QString &OrderType);

// True when empty values are exported, else when Value trimmed is not empty.
bool ShouldExportValue(const QString &Value, bool ExportEmptyValues);

// The rows of SQL (when not blank), else of "select * from " TableName, as
// the document under "tarvaneexport"; rows named after TableName in lower
// case ("orderheader" when blank). Refused before anything runs: a blank
// TableName without SQL, a table that does not exist ("Table \"X\" does not
// exist"), SQL that is not a select. Saved to FileName (expanded) when it
// is not blank.
QString ExportTableToXML(const QString &TableName, const QString &SQL, const QString &FileName,
                         bool ExportEmptyValues);

// The document of the order OrderNumber of OrderType, or, with
// MultipleOrders, of every order whose key equals a piece of OrderNumber
// cut at Delimiter (any letter case) and at line breaks, the pieces as they
// are. Included fields (a comma list) are the select list when not blank;
// else every column less the excluded ones. A listed name the table lacks
// is refused: "Column \"C\" does not exist in SALESHEADER". Saved to
// FileName (expanded) when it is not blank.
QString ExportOrdersToXML(const QString &OrderType, const QString &OrderNumber, const QString &FileName,
                          const QString &IncludedHeaderFields, const QString &ExcludedHeaderFields,
                          const QString &IncludedLineFields, const QString &ExcludedLineFields,
                          bool ExportEmptyValues, bool MultipleOrders, const QString &Delimiter);

// The document of an open Rows dataset (from its first row) and, when
// given, its detail Lines, which for each row of Rows holds that row's
// lines. Row elements are named after TableName in lower case when it is
// not blank (then Lines is not read); otherwise "invoiceheader" and
// "invoiceline" under "salesinvoice", "orderheader" and "orderline" under
// any other root.
QString DataSetsToXML(const QString &RootName, db::DataSet &Rows, db::DataSet *Lines, const QString &TableName,
                      bool ExportEmptyValues);

// OrderNumber cut at every Delimiter (any letter case) and at line breaks;
// the pieces as they are, each once, in their order.
QStringList SplitOrderNumbers(const QString &OrderNumber, const QString &Delimiter);

// Text saved whole in UTF-8 under the expanded FileName: written to a
// temporary file in the same folder, then put in place of the old one. A
// failure leaves the old file as it was and raises the file's error.
void SaveXmlText(const QString &FileName, const QString &Text);

} // namespace reporting
