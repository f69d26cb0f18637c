/*
 * Turns datasets and query results into HTML tables and JSON text. DataSetToHtmlTable wraps the
 * rows of HtmlHeaderRow and HtmlDataRows, which walk the visible fields and then the custom fields
 * in the same order so that captions and values line up. It also puts the dataset's cursor back
 * afterwards, which HtmlDataRows on its own does not. SQLToHTMLTable and SQLToJSON instead run the
 * caller's statement through OwnRead, on a transaction that ends with the call. Field values are
 * escaped before they reach the cell helpers, which write their text as given.
 */
#include "reporting/htmlrendering.h"

#include "common/currencydisplay.h"
#include "common/sqlbuilders.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QDateTime>
#include <QRegularExpression>

namespace reporting {

namespace {

// The colour for which HtmlColourAttribute writes nothing. It needs that test, because its low
// three bytes are all FF and HtmlColour would turn it into white.
constexpr int kNoColour = 536870911;

const QString kLineBreak = QStringLiteral("\r\n");

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// The pairs "NAME=width", separated by commas or line breaks, by upper-case
// name.
QHash<QString, QString> fieldWidthsOf(const QString &FieldWidths)
{
    QHash<QString, QString> widths;
    static const QRegularExpression separators(QStringLiteral("[,\r\n]"));
    // "Name=120, Qty = 40" gives NAME 120 and QTY 40. A part without "=" is skipped, and a name
    // given twice keeps its last width. The width stays text, so a percentage passes through
    // unchanged.
    for (const QString &pair : FieldWidths.split(separators, Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        widths.insert(pair.left(eq).trimmed().toUpper(), pair.mid(eq + 1).trimmed());
    }
    return widths;
}

// A column the caller adds after the dataset's own. HtmlDataRows treats the kinds CURRENCY and
// NUMERIC specially; any other kind, or none, gives plain left-aligned text.
struct CustomField {
    QString caption;
    QString kind; // upper case
};

// "Total=Currency" gives the caption "Total" and the kind "CURRENCY"; a line without "=" is all
// caption. Empty lines are dropped and take no position, which matters because the values from
// CustomFieldData are matched to these fields by position.
QList<CustomField> customFieldsOf(const QString &CustomFields)
{
    QList<CustomField> fields;
    static const QRegularExpression lines(QStringLiteral("\r\n|\n|\r"));
    for (const QString &line : CustomFields.split(lines, Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            fields.append({line, QString()});
        else
            fields.append({line.left(eq), line.mid(eq + 1).trimmed().toUpper()});
    }
    return fields;
}

// The text in black, or the blank of an empty cell, after the cell's
// opening tag.
void appendCellText(QString &Out, const QString &Text)
{
    // all_of is true for an empty range, so empty text and text of mere spaces both become the
    // non-breaking space. Other text is written as it stands, so escaping it is up to the caller.
    if (std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.isSpace(); })) {
        Out += QLatin1String("&nbsp;");
        return;
    }
    Out += QLatin1String("<font color=\"#000000\">");
    Out += Text;
    Out += QLatin1String("</font>");
}

// "<td", its alignment, width and colour, ">": the same for every cell of
// a column, so worked out once per column.
QString cellOpening(bool RightAligned, const QString &FieldWidth, int CellWidth, bool Coloured, int Colour)
{
    QString cell = QStringLiteral("<td ");
    if (RightAligned)
        cell += QStringLiteral(" align=\"Right\"");
    // The field's own width comes before the general CellWidth, and a negative CellWidth writes no
    // width at all. With a field width of "120" and a CellWidth of 80 the cell gets 120.
    if (!FieldWidth.trimmed().isEmpty())
        cell += QStringLiteral(" width=\"") + FieldWidth.trimmed() + QLatin1Char('"');
    else if (CellWidth >= 0)
        cell += QStringLiteral(" width=\"") + QString::number(CellWidth) + QLatin1Char('"');
    if (Coloured)
        cell += HtmlColourAttribute(QStringLiteral("bgcolor"), Colour);
    return cell + QLatin1Char('>');
}

enum class CellKind { Plain, Date, Time, Timestamp, Money };

// The type decides first, and the domain's currency format is asked only for the remaining types.
// A Double field is therefore shown as money when its domain has a currency format and as plain
// text otherwise.
CellKind cellKindOf(const db::Field &Field)
{
    switch (Field.type()) {
    case db::FieldType::Date: return CellKind::Date;
    case db::FieldType::Time: return CellKind::Time;
    case db::FieldType::Timestamp: return CellKind::Timestamp;
    case db::FieldType::Numeric: return CellKind::Money;
    default:
        return common::IsCurrencyFormat(Field.def().domain) ? CellKind::Money : CellKind::Plain;
    }
}

// An exact decimal is taken as it is, with no detour through a double that could change its
// digits. Values that are neither decimal nor floating point, such as integers, go by way of their
// text.
db::Decimal decimalOf(const QVariant &Value)
{
    if (Value.metaType() == QMetaType::fromType<db::Decimal>())
        return Value.value<db::Decimal>();
    if (Value.metaType().id() == QMetaType::Double || Value.metaType().id() == QMetaType::Float)
        return db::Decimal::fromDouble(Value.toDouble());
    return db::Decimal::parse(Value.toString());
}

// The display mask of the currency's symbol (the company's for a blank
// code), with the display decimals.
QString currencyMaskOf(const QString &CurrencyCode)
{
    QString symbol;
    if (!CurrencyCode.trimmed().isEmpty()) {
        core::TdmModule *dm = core::dmModule();
        db::Query q(dm->IBDatabase, QStringLiteral("select CURRENCYSYMBOL from CURRENCYCODES where CURRENCYCODE = :CODE"),
                    dm->ReadTransaction);
        q.setParam(QStringLiteral("CODE"), CurrencyCode);
        q.execute();
        if (q.next())
            symbol = q.value(0).toString();
        q.close();
    }
    return common::BuildCurrencyFormatMask(symbol, common::DisplayDecimals());
}

QString moneyText(const db::Decimal &Value, const QString &Mask)
{
    // The value is brought to four decimals before the mask is applied, so 1.23456 reaches the
    // mask as 1.2346.
    return ui::formatWithMask(Value.rounded(4), Mask, core::run().RunFormatSettings.locale);
}

// A field's text in a data cell: dates in the run's formats, money and
// exact decimals by the currency mask, the rest as the field shows it.
QString cellTextOf(db::Field &Field, CellKind Kind, const QString &Mask)
{
    // A null field gives empty text, which appendCellText turns into the blank of an empty cell,
    // so a null amount does not appear as zero.
    if (Field.isNull())
        return QString();
    const core::FormatSettings &formats = core::run().RunFormatSettings;
    switch (Kind) {
    case CellKind::Date:
        return Field.value().toDate().toString(formats.shortDateFormat);
    case CellKind::Time:
        return Field.value().toTime().toString(formats.longTimeFormat);
    case CellKind::Timestamp: {
        const QDateTime at = Field.asDateTime();
        return at.date().toString(formats.shortDateFormat) + QLatin1Char(' ')
            + at.time().toString(formats.longTimeFormat);
    }
    case CellKind::Money:
        return moneyText(decimalOf(Field.value()), Mask);
    case CellKind::Plain:
        break;
    }
    return Field.asString();
}

// The result is written without quotes, so a null has to become the JSON word null. Decimals keep
// their exact digits, and doubles are written through Decimal as well.
QString jsonNumberText(const QVariant &Value)
{
    if (Value.isNull())
        return QStringLiteral("null");
    if (Value.metaType() == QMetaType::fromType<db::Decimal>())
        return Value.value<db::Decimal>().toString();
    if (Value.metaType().id() == QMetaType::Double || Value.metaType().id() == QMetaType::Float)
        return db::Decimal::fromDouble(Value.toDouble()).toString();
    return Value.toString();
}

// Backslashes and double quotes escaped, line breaks as character codes
// (the form the web pages that read these answers expect).
QString EscapeJSONValue(const QString &Text)
{
    // Most values hold none of the four: they are written as they are.
    if (std::none_of(Text.begin(), Text.end(), [](QChar c) {
            return c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
        }))
        return Text;
    QString out = Text;
    // Backslashes have to come first. If quotes were done before them, the backslash put in front
    // of a quote would itself be doubled, and the quote would then end the JSON string.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    out.replace(QLatin1Char('\n'), QStringLiteral("&#10"));
    out.replace(QLatin1Char('\r'), QStringLiteral("&#13"));
    return out;
}

// GRIDSYSUNIQUEID is left out whatever the flag says; SYSUNIQUEID is written only on request. The
// names are compared exactly, in upper case.
bool IsJSONIncludedField(const QString &Name, bool IncludeSysuniqueid)
{
    if (Name == QLatin1String("GRIDSYSUNIQUEID"))
        return false;
    return IncludeSysuniqueid || Name != QLatin1String("SYSUNIQUEID");
}

// A statement of the caller's, run on a read transaction of its own.
struct OwnRead {
    // Declared before the query because the query is built with a pointer to it. Members are
    // destroyed in reverse order, so the transaction outlives the query.
    db::Transaction transaction;
    db::Query query;
    explicit OwnRead(const QString &Sql)
        : transaction(core::dmModule()->IBDatabase, db::TransactionParams::read()),
          query(core::dmModule()->IBDatabase, Sql, &transaction)
    {
    }
    // Runs also when an exception leaves the caller, so the transaction is not left open. The
    // query is closed before the commit ends the transaction it reads from, and the test covers a
    // transaction that is not active.
    ~OwnRead()
    {
        query.close();
        if (transaction.inTransaction())
            transaction.commit();
    }
};

} // namespace

// Red is in the lowest byte, so the bytes are turned round for HTML: 0xC08040 has red 40, green 80
// and blue C0 and gives #4080c0. Two digits with a leading zero keep each part in place, and bits
// above the third byte are ignored.
QString HtmlColour(int Colour)
{
    const int red = Colour & 0xFF;
    const int green = (Colour >> 8) & 0xFF;
    const int blue = (Colour >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'));
}

// The result begins with a space, so it can be put straight after a tag name or another attribute.
// For kNoColour it is empty and the attribute disappears altogether.
QString HtmlColourAttribute(const QString &Name, int Colour)
{
    if (Colour == kNoColour)
        return QString();
    return QLatin1Char(' ') + Name + QStringLiteral("=\"") + HtmlColour(Colour) + QLatin1Char('"');
}

// Takes the db::FieldType value as an int. A type not listed here, dates and text among them, is
// left-aligned.
bool IsRightAlignedType(int FieldType)
{
    switch (db::FieldType(FieldType)) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::Float:
    case db::FieldType::Double:
    case db::FieldType::Numeric:
        return true;
    default:
        return false;
    }
}

// Text without any of the five characters is returned unchanged. Otherwise the text is copied in
// one pass, so the ampersand of an entity just written is not escaped a second time.
QString HtmlEscape(const QString &Text)
{
    const auto special = [](QChar c) {
        const char16_t u = c.unicode();
        return u == '&' || u == '<' || u == '>' || u == '"' || u == '\'';
    };
    if (std::none_of(Text.begin(), Text.end(), special))
        return Text;
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString HtmlCell(const QString &Text, bool RightAligned, const QString &FieldWidth, int CellWidth, bool Coloured,
                 int Colour)
{
    QString cell = cellOpening(RightAligned, FieldWidth, CellWidth, Coloured, Colour);
    appendCellText(cell, Text);
    return cell + QStringLiteral("</td>");
}

QString HtmlHeaderRow(db::DataSet &DataSet, const HtmlTableOptions &Options)
{
    const QHash<QString, QString> widths = fieldWidthsOf(Options.FieldWidths);
    QString row = QStringLiteral("<tr align=\"center\">");
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        db::Field &f = DataSet.field(i);
        // HtmlDataRows skips fields by the same test. If the two differed, the captions would
        // stand over the wrong columns.
        if (!f.visible)
            continue;
        const QString label = f.displayLabel.isEmpty() ? f.name() : f.displayLabel;
        row += HtmlCell(HtmlEscape(label), false, widths.value(f.name().toUpper()), Options.CellWidth, true,
                        Options.HeaderColor);
    }
    for (const CustomField &c : customFieldsOf(Options.CustomFields))
        row += HtmlCell(c.caption, false, QString(), Options.CellWidth, true, Options.HeaderColor);
    return row + QStringLiteral("</tr>");
}

QString HtmlDataRows(db::DataSet &DataSet, const HtmlTableOptions &Options)
{
    const QHash<QString, QString> widths = fieldWidthsOf(Options.FieldWidths);
    const QList<CustomField> custom = customFieldsOf(Options.CustomFields);
    const QString mask = currencyMaskOf(Options.CurrencyCode);
    // In a selection grid the row carries the background and changes it under the mouse. A colour
    // on the cells would cover that effect, so the data cells go without one.
    const bool coloured = !Options.SelectionGrid;
    // What stays the same for a column from row to row is worked out once here. The field is kept
    // by its index and fetched again for each row's value.
    struct Column {
        int index;
        CellKind kind;
        QString opening;
    };
    QList<Column> columns;
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        db::Field &f = DataSet.field(i);
        if (f.visible)
            columns.append({i, cellKindOf(f),
                            cellOpening(IsRightAlignedType(int(f.type())), widths.value(f.name().toUpper()),
                                        Options.CellWidth, coloured, Options.DataColor)});
    }
    QString rows;
    int number = 0;
    // Walks from the first record to the end and leaves the cursor there. It is DataSetToHtmlTable
    // that remembers the row and returns to it.
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        ++number;
        // Called once per row while the dataset stands on that record, so the function can read
        // the record's fields to work out its values.
        const QStringList customValues =
            Options.CustomFieldData && !custom.isEmpty() ? Options.CustomFieldData(DataSet) : QStringList();
        rows += QLatin1String("<tr");
        // Rows are numbered from 1, giving the ids r1, r2 and so on, and a click passes the row
        // element itself to the named function.
        if (Options.SelectionGrid)
            rows += QStringLiteral(" onMouseOver=\"this.bgColor = '#C0C0C0'\" onMouseOut=\"this.bgColor = '#FFFFFF'\" "
                                   "bgcolor=\"#FFFFFF\" id=\"r")
                + QString::number(number) + QStringLiteral("\" onclick=\"") + Options.RowClickFunctionName
                + QStringLiteral("(this);\"");
        rows += QLatin1Char('>');
        for (const Column &c : std::as_const(columns)) {
            rows += c.opening;
            appendCellText(rows, HtmlEscape(cellTextOf(DataSet.field(c.index), c.kind, mask)));
            rows += QLatin1String("</td>");
        }
        // Values and custom fields are paired by position up to the shorter list: with three
        // fields and two values the row gets two cells, and a surplus value is ignored.
        for (qsizetype n = 0; n < custom.size() && n < customValues.size(); ++n) {
            const QString value = customValues.at(n);
            if (custom.at(n).kind == QLatin1String("CURRENCY")) {
                // A blank currency value is shown as a zero amount. Text that cannot be read as a
                // number in the run's locale throws, and no table is returned; the dataset's row
                // is still restored on the way out.
                db::Decimal amount(0);
                if (!value.trimmed().isEmpty()
                    && !db::Decimal::fromLocaleString(value.trimmed(), core::run().RunFormatSettings.locale, &amount))
                    throw std::invalid_argument(
                        QStringLiteral("'%1' is not a valid floating point value").arg(value).toStdString());
                rows += HtmlCell(moneyText(amount, mask), true, QString(), Options.CellWidth, coloured,
                                 Options.DataColor);
            } else {
                rows += HtmlCell(value, custom.at(n).kind == QLatin1String("NUMERIC"), QString(), Options.CellWidth,
                                 coloured, Options.DataColor);
            }
        }
        rows += QStringLiteral("</tr>");
    }
    return rows;
}

QString DataSetToHtmlTable(db::DataSet &DataSet, const HtmlTableOptions &Options)
{
    // The rows are read by moving through the dataset, so this is done only in the Browse state. A
    // dataset that is closed or being edited gives empty text.
    if (DataSet.state() != db::DataSetState::Browse)
        return QString();
    QString html;
    if (!Options.TableCodeOnly)
        html += QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\"><title>")
            + Options.Title + QStringLiteral("</title></head><body>") + Options.HeaderText;
    // GridAlign is used as the name of the element round the table, opened here and closed with
    // the same name at the end.
    html += QLatin1Char('<') + Options.GridAlign + QStringLiteral("><table border=")
        + QString::number(Options.BorderWidth) + QStringLiteral(" cellspacing=") + QString::number(Options.CellSpacing)
        + QStringLiteral(" cellpadding=") + QString::number(Options.CellPadding)
        + HtmlColourAttribute(QStringLiteral("bordercolor"), Options.BorderColor) + QLatin1Char('>');
    // A caption that already holds a closing tag is taken as finished markup and written as it is;
    // plain text gets the bold caption element.
    if (Options.Caption.contains(QLatin1String("</")))
        html += Options.Caption;
    else
        html += QStringLiteral("<b><caption>") + Options.Caption + QStringLiteral("</caption></b>");
    html += HtmlHeaderRow(DataSet, Options);
    const int at = DataSet.recNo();
    DataSet.disableControls();
    // A destructor does the restoring so that it also happens when HtmlDataRows throws. The row is
    // moved back before the controls are enabled, so attached views do not follow the walk. The
    // range test skips the move when the dataset is empty.
    struct Restore {
        db::DataSet &d;
        int row;
        ~Restore()
        {
            if (row >= 0 && row < d.recordCount())
                d.moveTo(row);
            d.enableControls();
        }
    } restore{DataSet, at};
    html += HtmlDataRows(DataSet, Options);
    html += QStringLiteral("</table></") + Options.GridAlign + QLatin1Char('>');
    if (!Options.TableCodeOnly)
        html += Options.FooterText + QStringLiteral("</body></html>");
    return html;
}

QString SQLToHTMLTable(const QString &SQL, bool Card)
{
    QString sql = SQL;
    // A card is meant for a single record, so the row limit is written into the statement unless
    // it already has one of its own.
    if (Card && !sql.toUpper().contains(QLatin1String("SELECT FIRST"))) {
        static const QRegularExpression select(QStringLiteral("select "), QRegularExpression::CaseInsensitiveOption);
        sql.replace(select, QStringLiteral("select first 1 "));
    }
    OwnRead read(sql);
    read.query.execute();
    // The columns are chosen once, so the header and the rows leave out the same ones.
    QList<int> written;
    for (int i = 0; i < read.query.columnCount(); ++i) {
        const QString name = read.query.columns().at(i).name;
        if (!common::IsSystemField(name) && name != QLatin1String("GRIDSYSUNIQUEID"))
            written << i;
    }
    QStringList lines;
    if (!Card) {
        lines << blanks(15) + QStringLiteral("<thead>") << blanks(20) + QStringLiteral("<tr>");
        for (int i : std::as_const(written))
            lines << QStringLiteral("<th>") + read.query.columns().at(i).name + QStringLiteral("</th>");
        lines << blanks(18) + QStringLiteral("</tr>") << blanks(15) + QStringLiteral("</thead>");
    }
    lines << blanks(15) + QStringLiteral("<tbody>");
    while (read.query.next()) {
        if (Card) {
            for (qsizetype n = 0; n < written.size(); ++n)
                lines << QStringLiteral("<tr><td>&nbsp;</td><td>&nbsp;</td></tr>");
            continue;
        }
        lines << blanks(18) + QStringLiteral("<tr>");
        for (int i : std::as_const(written))
            lines << QStringLiteral("<td>") + HtmlEscape(read.query.value(i).toString()) + QStringLiteral("</td>");
        lines << blanks(18) + QStringLiteral("</tr>");
    }
    // The table is closed here but not opened, so the opening tag has to come from the page into
    // which the text is put.
    lines << blanks(15) + QStringLiteral("</tbody>") << blanks(12) + QStringLiteral("</table>");
    return lines.join(kLineBreak) + kLineBreak;
}

QString SQLToJSON(const QString &SQL, const QString &KeyValue, bool JSONP, const QString &CallbackID,
                  bool IncludeSysuniqueid, bool ReturnBlankRecord)
{
    OwnRead read(SQL);
    // The parameter names are asked for after preparing. KeyValue goes to the first of them; when
    // it is blank or the statement has no parameters, nothing is set.
    read.query.prepare();
    const QStringList params = read.query.paramNames();
    if (!KeyValue.trimmed().isEmpty() && !params.isEmpty())
        read.query.setParam(params.constFirst(), KeyValue);
    read.query.execute();
    // Each written column's member start ("NAME":) and whether a number.
    struct Member {
        int column;
        QString start;
        bool numeric;
    };
    QList<Member> members;
    for (int i = 0; i < read.query.columnCount(); ++i) {
        const db::ColumnInfo &c = read.query.columns().at(i);
        if (IsJSONIncludedField(c.name, IncludeSysuniqueid))
            members.append({i, QLatin1Char('"') + c.name + QStringLiteral("\":"), db::isNumericType(c.type)});
    }
    // The lines are written as they come, each ended by a line break; the
    // comma line between two rows stands for the one the last row drops.
    QString body;
    // Ends one member's line, with a comma unless it is the last of its object: with three
    // members, positions 0 and 1 get one and position 2 does not.
    auto endMember = [&](qsizetype n) {
        if (n + 1 < members.size())
            body += QLatin1Char(',');
        body += kLineBreak;
    };
    body += QLatin1Char('[') + kLineBreak;
    int rows = 0;
    while (read.query.next()) {
        // The comma is written before the second and later rows, so no row has to know whether it
        // is the last. The same step counts the rows for the total below.
        if (rows++ > 0)
            body += QLatin1Char(',') + kLineBreak;
        body += QLatin1Char('{') + kLineBreak;
        for (qsizetype n = 0; n < members.size(); ++n) {
            const Member &m = members.at(n);
            const QVariant v = read.query.value(m.column);
            body += m.start;
            if (m.numeric) {
                body += jsonNumberText(v);
            } else {
                body += QLatin1Char('"');
                body += EscapeJSONValue(db::variantText(v));
                body += QLatin1Char('"');
            }
            endMember(n);
        }
        body += QLatin1Char('}') + kLineBreak;
    }
    // The blank record gives the reader the member names although nothing was found. Its values
    // are empty strings, for numeric columns too, and rows stays 0, so the JSONP total still
    // reports no results.
    if (rows == 0 && ReturnBlankRecord) {
        body += QLatin1Char('{') + kLineBreak;
        for (qsizetype n = 0; n < members.size(); ++n) {
            body += members.at(n).start + QStringLiteral("\"\"");
            endMember(n);
        }
        body += QLatin1Char('}') + kLineBreak;
    }
    body += QLatin1Char(']') + kLineBreak;
    if (!JSONP)
        return body;
    // The JSONP form is a call of CallbackID with one object, holding the row count and the array
    // built above. It is put together last because the count is known only after the rows have
    // been read.
    return CallbackID + QStringLiteral("({") + kLineBreak + QStringLiteral("\"totalResultsCount\":")
        + QString::number(rows) + QLatin1Char(',') + kLineBreak + QStringLiteral("\"jsondata\":") + kLineBreak + body
        + QStringLiteral("})") + kLineBreak;
}

QString CheckDefaultChargesTaxCode()
{
    OwnRead read(QStringLiteral("execute procedure CHECK_DEFAULTCHARGESTAXCODE"));
    read.query.execute();
    // The procedure's answer is read straight after execute, without a call of next. A message of
    // mere spaces is trimmed to empty text.
    return read.query.value(QStringLiteral("PASSEDMESSAGE")).toString().trimmed();
}

// Nine characters are replaced one after the other over the whole text: "A/B:C" with "-" gives
// "A-B-C". Replacement should hold none of the nine itself, since a later pass would then work on
// text put in by an earlier one.
QString ReplaceInvalidFileNameChars(const QString &Text, const QString &Replacement)
{
    QString out = Text;
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        out.replace(c, Replacement);
    return out;
}

// With an empty replacement the characters are simply dropped: "A/B:C" gives "ABC".
QString ReplaceInvalidFileNameChars(const QString &Text)
{
    return ReplaceInvalidFileNameChars(Text, QString());
}

} // namespace reporting
