#pragma once
// Query results rendered for user scripts and the web service: an HTML page
// or table of an open dataset, the head and body of a table for a query,
// the rows of a query as JSON (or a JSONP call), and two small routines of
// the same family that other subsystems ask.
//
// Values read from the database are escaped for the markup they land in;
// the texts the calling script hands over (titles, captions, header and
// footer texts, custom-field values) are written as given, so that a script
// can put its own markup there.

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class DataSet;
}

namespace reporting {

// A colour written as "#rrggbb" from a colour number (red in the low byte).
QString HtmlColour(int Colour);
// ` name="#rrggbb"`, or nothing for the "no colour" value 536870911.
QString HtmlColourAttribute(const QString &Name, int Colour);
// Small integer, integer, floating point and exact decimal fields are
// right-aligned; large integers, texts and dates are not.
bool IsRightAlignedType(int FieldType);
// &, <, >, " and ' as character references.
QString HtmlEscape(const QString &Text);

struct HtmlTableOptions {
    QString Title = QStringLiteral("Tarvane Web Service");
    QString Caption;
    int CellWidth = 0;
    QString FieldWidths;              // "NAME=120,CODE=40" or one pair a line
    QString GridAlign = QStringLiteral("Center");
    bool TableCodeOnly = false;
    QString HeaderText;
    QString FooterText;
    int HeaderColor = 15780784;
    int DataColor = 16777215;
    int BorderColor = 10070188;
    int BorderWidth = 1;
    int CellSpacing = 0;
    int CellPadding = 0;
    bool SelectionGrid = false;
    QString RowClickFunctionName;
    QString CurrencyCode;
    QString CustomFields;             // lines "Caption=KIND"
    // The running script's CustomFieldData: one line per custom field for
    // the dataset's current row. Without one the custom cells are blank.
    std::function<QStringList(db::DataSet &)> CustomFieldData;
};

// The page (or only its table) of an open, browsing dataset; empty
// otherwise. The dataset's controls are held while its rows are read and
// its current row is kept.
QString DataSetToHtmlTable(db::DataSet &DataSet, const HtmlTableOptions &Options);
// Its parts: the header row, the data rows and one cell.
QString HtmlHeaderRow(db::DataSet &DataSet, const HtmlTableOptions &Options);
QString HtmlDataRows(db::DataSet &DataSet, const HtmlTableOptions &Options);
QString HtmlCell(const QString &Text, bool RightAligned, const QString &FieldWidth, int CellWidth, bool Coloured,
                 int Colour);

// The head and body lines of a table for a query (no table start tag: the
// caller writes its own). With Card, the first row only and blank cells.
QString SQLToHTMLTable(const QString &SQL, bool Card);

// The rows of a query as a JSON array of objects, or as a JSONP call of
// CallbackID. KeyValue, when given, is the statement's first parameter.
QString SQLToJSON(const QString &SQL, const QString &KeyValue, bool JSONP, const QString &CallbackID,
                  bool IncludeSysuniqueid, bool ReturnBlankRecord);

// The message of CHECK_DEFAULTCHARGESTAXCODE, trimmed; empty when the
// default charges' tax code is in order.
QString CheckDefaultChargesTaxCode();

// Each of \ / : * ? " < > | replaced by Replacement (the one-argument form
// removes them).
QString ReplaceInvalidFileNameChars(const QString &Text, const QString &Replacement);
QString ReplaceInvalidFileNameChars(const QString &Text);

} // namespace reporting
