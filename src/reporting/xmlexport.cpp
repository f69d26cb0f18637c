/*
 * Turns query results or data sets into an XML text whose root holds one element per row, with
 * line elements nested inside their order's header. Each export builds an ElementPlan from the
 * column names and feeds its rows to a DocumentWriter, which renders values through TextForms,
 * escapes them and closes the root in finish(). The two exports that run SQL read the company
 * database in a read transaction and can save the text through SaveXmlText; DataSetsToXML walks
 * data sets handed in by its caller. Refused input ends in a db::UsageError.
 */
#include "reporting/xmlexport.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <array>

namespace reporting {

namespace {

const QString kCompanyElement = QStringLiteral("companyname");
// The order key read beside the chosen fields, to hand each header its
// lines; never written.
const QString kKeyAlias = QStringLiteral("TV$XMLKEY");
// The error handler leaves a statement so described to its caller: the
// script sees the database's message as its call's failure.
const QString kExportErrorsToCaller = QStringLiteral("xml export (nodberror)");
// Order numbers looked up per statement: the server's limit on the
// length of a list of values lies above it.
constexpr int kKeysPerStatement = 1000;

// Being noreturn lets checkedTable end its catch block without a return value, and lets
// ExportOrdersToXML use its table entry right after the null test.
[[noreturn]] void refuseExport(const QString &Message)
{
    throw db::UsageError(Message);
}

QString inQuotes(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// Built on first use and kept for the life of the program, because FindXmlOrderTables hands out
// pointers into it. Each entry gives the order type, header table, lines table, key column, root
// element, header element and line element, in that order.
const std::array<XmlOrderTables, 5> &orderTables()
{
    static const std::array<XmlOrderTables, 5> kinds = {{
        {QStringLiteral("Sales Order"), QStringLiteral("SALESHEADER"), QStringLiteral("SALESLINES"),
         QStringLiteral("ORDERNUMBER"), QStringLiteral("salesorder"), QStringLiteral("orderheader"),
         QStringLiteral("orderline")},
        {QStringLiteral("Job Order"), QStringLiteral("JOBHEADER"), QStringLiteral("JOBLINES"),
         QStringLiteral("ORDERNUMBER"), QStringLiteral("joborder"), QStringLiteral("orderheader"),
         QStringLiteral("orderline")},
        {QStringLiteral("Purchase Order"), QStringLiteral("PURCHASEHEADER"), QStringLiteral("PURCHASELINES"),
         QStringLiteral("ORDERNUMBER"), QStringLiteral("purchaseorder"), QStringLiteral("orderheader"),
         QStringLiteral("orderline")},
        {QStringLiteral("Assembly Order"), QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ASSEMBLYLINES"),
         QStringLiteral("ORDERNUMBER"), QStringLiteral("assemblyorder"), QStringLiteral("orderheader"),
         QStringLiteral("orderline")},
        {QStringLiteral("Sales Invoice"), QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("SALESINVOICELINES"),
         QStringLiteral("INVOICENUMBER"), QStringLiteral("salesinvoice"), QStringLiteral("invoiceheader"),
         QStringLiteral("invoiceline")},
    }};
    return kinds;
}

// The name is raised to upper case before the lookup, so entries of the set must be upper case.
// ElementPlan applies this to each column, so a listed column stays out even when the caller
// included it by name.
bool isNeverWritten(const QString &Name)
{
    static const QSet<QString> names = {QStringLiteral("RECID"),          QStringLiteral("SYSUNIQUEID"),
                                        QStringLiteral("SYSDATECREATED"), QStringLiteral("SYSDATEMODIFIED"),
                                        QStringLiteral("SYSUSERCREATED"), QStringLiteral("SYSUSERMODIFIED")};
    return names.contains(Name.toUpper());
}

// The five predefined references for & < > ' ", and a carriage return as
// its character reference: a reader turns a literal one into a line feed,
// and a note's CR LF would come back as LF alone.
void appendEscaped(QString &Out, const QString &Text)
{
    const QChar *begin = Text.constData();
    const QChar *end = begin + Text.size();
    // Start of the run of ordinary characters not yet copied. Runs are appended whole: for a<b the
    // loop copies "a", adds "&lt;" and moves this past the "<", and the append after the loop
    // brings "b".
    const QChar *plain = begin;
    for (const QChar *c = begin; c != end; ++c) {
        const char16_t u = c->unicode();
        // All six characters to be replaced have codes no higher than that of ">", so letters and
        // most other text leave on the first comparison.
        if (u > u'>' || (u != u'&' && u != u'<' && u != u'>' && u != u'\'' && u != u'"' && u != u'\r'))
            continue;
        Out.append(plain, c - plain);
        switch (u) {
        case u'&': Out += QLatin1String("&amp;"); break;
        case u'<': Out += QLatin1String("&lt;"); break;
        case u'>': Out += QLatin1String("&gt;"); break;
        case u'\'': Out += QLatin1String("&apos;"); break;
        case u'"': Out += QLatin1String("&quot;"); break;
        default: Out += QLatin1String("&#13;"); break;
        }
        plain = c + 1;
    }
    Out.append(plain, end - plain);
}

// The run's date and time formats, read once per document.
struct TextForms {
    QLocale locale;
    QString date;
    QString time;
    QString stamp;

    TextForms()
    {
        // The formats are copied from the run's settings, so a later change there does not alter a
        // document already begun.
        const core::FormatSettings &f = core::run().RunFormatSettings;
        locale = f.locale;
        date = f.shortDateFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd") : f.shortDateFormat;
        // A clock without its zone's name: the value is the local time as
        // stored, and a reader could not take "UTC" or "CET" after it.
        time = f.longTimeFormat;
        // Removes a run of "t" standing as its own word, with the blanks before it: "HH:mm:ss t"
        // becomes "HH:mm:ss". The fallback below covers a format that is empty or held nothing but
        // the zone.
        static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
        time.remove(zone);
        if (time.trimmed().isEmpty())
            time = QStringLiteral("HH:mm:ss");
        // Joined only after the time format is cleaned, so date-time values lose the zone name as
        // well.
        stamp = date + QLatin1Char(' ') + time;
    }

    QString text(const QVariant &Value) const
    {
        // A null gives the same empty text as an empty string, so both meet the same fate in
        // ShouldExportValue.
        if (!Value.isValid() || Value.isNull())
            return QString();
        switch (Value.metaType().id()) {
        case QMetaType::QString: return Value.toString();
        case QMetaType::Int: return QString::number(Value.toInt());
        case QMetaType::LongLong: return QString::number(Value.toLongLong());
        case QMetaType::Double:
        // Fifteen significant digits hide the rounding noise of binary fractions: the sum of 0.1
        // and 0.2 is written as 0.3.
        case QMetaType::Float: return QString::number(Value.toDouble(), 'g', 15);
        case QMetaType::Bool: return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDate: return locale.toString(Value.toDate(), date);
        case QMetaType::QTime: return locale.toString(Value.toTime(), time);
        case QMetaType::QDateTime: return locale.toString(Value.toDateTime(), stamp);
        case QMetaType::QByteArray: return QString::fromUtf8(Value.toByteArray());
        default: break;
        }
        // Decimal is the program's own type and its metatype id is assigned at run time, so it
        // cannot be a case label above.
        if (Value.metaType() == QMetaType::fromType<db::Decimal>())
            return Value.value<db::Decimal>().normalized().toString();
        return Value.toString();
    }
};

// Which element each column of a result fills: columns of one name fill
// one element (a later one replaces the earlier's text); -1 is never
// written.
struct ElementPlan {
    // Runs parallel to the columns of the result, while names has one entry per element. The
    // columns RECID, NAME and Name with the company give slots -1, 1, 1 and the names companyname,
    // name.
    QVector<int> slotOf;
    QStringList names;

    ElementPlan(const QStringList &Columns, bool WithCompany)
    {
        QHash<QString, int> slotIndex;
        // The company must take slot 0, because writeRow puts its text there without a lookup. The
        // WithCompany given here and the one given to writeRow therefore have to agree.
        if (WithCompany) {
            slotIndex.insert(kCompanyElement, 0);
            names << kCompanyElement;
        }
        for (const QString &column : Columns) {
            if (isNeverWritten(column)) {
                slotOf << -1;
                continue;
            }
            const QString name = column.toLower();
            // Element names are lower case, so columns that differ only in case meet in one slot.
            // A result column called COMPANYNAME likewise shares the company's slot.
            auto it = slotIndex.find(name);
            if (it == slotIndex.end()) {
                it = slotIndex.insert(name, int(names.size()));
                names << name;
            }
            slotOf << it.value();
        }
    }
};

// The document as it is written, row after row.
class DocumentWriter {
public:
    DocumentWriter(const QString &Root, bool ExportEmptyValues)
        : m_root(Root), m_empty(ExportEmptyValues), m_company(core::run().CompanyName)
    {
        m_out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<") + Root + QStringLiteral(">\n");
        // Remembers where the root's start tag ends, so that finish() can turn it into an empty
        // element if no row follows.
        m_rootEnd = m_out.size();
    }

    // One row element at Depth with the elements of Values (Count of them,
    // by Plan); Nested then writes what goes inside it after its fields.
    template <class Inner>
    void writeRow(const QString &Element, int Depth, const ElementPlan &Plan, const QVariant *Values, int Count,
                  bool WithCompany, const Inner &Nested)
    {
        ++m_rows;
        indent(Depth);
        m_out += QLatin1Char('<') + Element + QStringLiteral(">\n");
        // Grows to the widest plan seen and never shrinks. Header and line plans can share it
        // because each row sets the slots it used back to -1 before another row begins.
        if (m_position.size() < Plan.names.size())
            m_position.resize(Plan.names.size(), -1);
        m_entries.clear();
        // The company goes in first and is not tested for blanks, so it is written even when empty
        // values are left out. A column sharing its slot can still replace the text below.
        if (WithCompany) {
            m_position[0] = 0;
            m_entries.append({0, m_company});
        }
        for (int c = 0; c < Count; ++c) {
            const int slot = Plan.slotOf.at(c);
            if (slot < 0)
                continue;
            QString text = m_forms.text(Values[c]);
            // A skipped value does not touch the slot, so a blank later column of the same name
            // leaves the earlier text standing.
            if (!ShouldExportValue(text, m_empty))
                continue;
            // The replacement keeps the place of the first text: values A, B, C for columns NAME,
            // CITY, NAME come out as name C, then city B.
            if (m_position[slot] >= 0) {
                m_entries[m_position[slot]].second = std::move(text);
            } else {
                m_position[slot] = int(m_entries.size());
                m_entries.append({slot, std::move(text)});
            }
        }
        for (const auto &entry : std::as_const(m_entries)) {
            const QString &name = Plan.names.at(entry.first);
            // Frees the slot for the next row. Without this the next row would take the old
            // position for one of its own and overwrite the wrong entry.
            m_position[entry.first] = -1;
            indent(Depth + 1);
            m_out += QLatin1Char('<');
            m_out += name;
            // Reached with an empty text only when empty values are exported or the company name
            // is empty. A text of blanks alone is not empty here and keeps its start and end tags.
            if (entry.second.isEmpty()) {
                m_out += QStringLiteral("/>\n");
                continue;
            }
            m_out += QLatin1Char('>');
            appendEscaped(m_out, entry.second);
            m_out += QStringLiteral("</");
            m_out += name;
            m_out += QStringLiteral(">\n");
        }
        // Nested may call writeRow again, which clears m_entries and uses m_position. It therefore
        // has to run after this row's fields are out and its slots are reset.
        Nested();
        indent(Depth);
        m_out += QStringLiteral("</") + Element + QStringLiteral(">\n");
    }

    // Ends the document and moves the text out of the writer, so it is called once, after the last
    // row.
    QString finish()
    {
        if (m_rows == 0) {
            // Cuts the ">" and line feed of the start tag, so a document without rows ends in
            // "<salesorder/>" instead of a pair of tags.
            m_out.truncate(m_rootEnd - 2);
            m_out += QStringLiteral("/>\n");
        } else {
            m_out += QStringLiteral("</") + m_root + QStringLiteral(">\n");
        }
        return std::move(m_out);
    }

private:
    void indent(int Depth)
    {
        for (int i = 0; i < Depth; ++i)
            m_out += QLatin1Char('\t');
    }

    QString m_root;
    bool m_empty;
    QString m_company;
    TextForms m_forms;
    QString m_out;
    qsizetype m_rootEnd = 0;
    // Counts header and line elements alike; finish() only asks whether it is zero.
    int m_rows = 0;
    // For each slot, the index of its text in m_entries, or -1 while the current row has none.
    QVector<int> m_position;
    // Slot and text of the current row's elements, in the order they will be written. Kept as a
    // member so that its storage can serve row after row.
    QList<QPair<int, QString>> m_entries;
};

// Count may be less than the number of columns: the order export leaves out the last one, its key,
// which thus never gets an element.
QStringList columnNames(const db::Query &Query, int Count)
{
    QStringList names;
    const QVector<db::ColumnInfo> &columns = Query.columns();
    for (int c = 0; c < Count; ++c)
        names << columns.at(c).name;
    return names;
}

// The table name becomes part of the statement's text, so it has to pass as an identifier first.
// Only the usage error is reworded; other failures reach the caller as they are.
QString checkedTable(const QString &Table)
{
    try {
        return core::CheckIdentifier(core::IdentifierKind::Relation, Table).toUpper();
    } catch (const db::UsageError &) {
        refuseExport(QStringLiteral("Table ") + inQuotes(Table.trimmed()) + QStringLiteral(" does not exist"));
    }
}

// The select list over the table aliased T: the included fields when
// given, else every column less the excluded ones, else all of them; each
// listed name checked against the table first.
QString selectList(const QString &Table, const QString &Included, const QString &Excluded)
{
    const QStringList columns = core::GetTableColumnNames(Table);
    const QSet<QString> known(columns.begin(), columns.end());
    // Names are compared in upper case, and empty pieces are dropped, so "name, ,City" gives NAME
    // and CITY. The first unknown name refuses the whole export.
    auto listed = [&](const QString &List) {
        QStringList names;
        for (const QString &piece : List.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = piece.trimmed().toUpper();
            if (name.isEmpty())
                continue;
            if (!known.contains(name))
                refuseExport(QStringLiteral("Column ") + inQuotes(piece.trimmed()) + QStringLiteral(" does not exist in ")
                       + Table);
            names << name;
        }
        return names;
    };
    QStringList chosen;
    // A list of included fields wins outright: when it is not blank, the excluded list is not read
    // or checked.
    if (!Included.trimmed().isEmpty()) {
        chosen = listed(Included);
    } else if (!Excluded.trimmed().isEmpty()) {
        const QStringList excluded = listed(Excluded);
        const QSet<QString> left(excluded.begin(), excluded.end());
        for (const QString &column : columns)
            if (!left.contains(column.toUpper()))
                chosen << column;
    }
    // Also reached when the list held only commas and blanks. The prefix T ties the asterisk and
    // the names to the table alias that the callers' statements declare.
    if (chosen.isEmpty())
        return QStringLiteral("T.*");
    for (QString &name : chosen)
        name.prepend(QStringLiteral("T."));
    return chosen.join(QStringLiteral(", "));
}

// The numbering has to match the names the callers bind with setParam: a count of 3 gives
// ":K0,:K1,:K2".
QString parameterList(int Count)
{
    QStringList names;
    for (int i = 0; i < Count; ++i)
        names << QStringLiteral(":K") + QString::number(i);
    return names.join(QLatin1Char(','));
}

// A key as the database compares it: trailing blanks do not count.
QString keyOf(const QVariant &Value)
{
    QString key = Value.toString();
    // Only blanks at the end are cut, so a padded "A1  " in the header meets "A1" in the lines,
    // while a leading blank still makes a different key.
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

// One row held in memory. In the order export its last value is the key, one place beyond the
// columns that are written.
struct FetchedRow {
    QVector<QVariant> values;
};

} // namespace

// The type is matched without regard to case or outer blanks. The pointer leads into the static
// table, so the caller must not delete it; null means the type is unknown.
const XmlOrderTables *FindXmlOrderTables(const QString &OrderType)
{
    for (const XmlOrderTables &kind : orderTables())
        if (kind.OrderType.compare(OrderType.trimmed(), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

// Empty text and text made only of white space count as empty, so a field holding a single line
// feed is left out unless empty values are wanted.
bool ShouldExportValue(const QString &Value, bool ExportEmptyValues)
{
    if (ExportEmptyValues)
        return true;
    for (const QChar c : Value)
        if (!c.isSpace())
            return true;
    return false;
}

// Line breaks divide the text whatever the delimiter. Pieces are neither trimmed nor dropped when
// empty, and a repeated one keeps its first place: "A1;B2" and "A1" on two lines with ";" give A1,
// B2.
QStringList SplitOrderNumbers(const QString &OrderNumber, const QString &Delimiter)
{
    QStringList pieces;
    QSet<QString> seen;
    auto add = [&](const QString &Piece) {
        if (!seen.contains(Piece)) {
            seen.insert(Piece);
            pieces << Piece;
        }
    };
    QString text = OrderNumber;
    // The pair has to be replaced before the lone carriage return, or each CR LF would count as
    // two breaks and add an empty order number.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Splitting by an empty delimiter would cut the line into single characters, so the whole
        // line is taken as one number.
        if (Delimiter.isEmpty()) {
            add(line);
            continue;
        }
        for (const QString &piece : line.split(Delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive))
            add(piece);
    }
    return pieces;
}

void SaveXmlText(const QString &FileName, const QString &Text)
{
    const QString path = core::ExpandPath(FileName.trimmed());
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        refuseExport(QStringLiteral("Cannot create file ") + inQuotes(path) + QStringLiteral(". The folder does not exist"));
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        refuseExport(QStringLiteral("Cannot create file ") + inQuotes(path) + QStringLiteral(". ") + file.errorString());
    const QByteArray bytes = Text.toUtf8();
    // Both a short write and a failed commit count as failure, since the file does not appear
    // under its name before the commit succeeds.
    if (file.write(bytes) != bytes.size() || !file.commit())
        refuseExport(QStringLiteral("Cannot write file ") + inQuotes(path) + QStringLiteral(". ") + file.errorString());
}

// Given a statement, the export runs that and uses TableName only for the row element; otherwise
// it reads the whole table. The text is returned whether or not a file is written.
QString ExportTableToXML(const QString &TableName, const QString &SQL, const QString &FileName,
                         bool ExportEmptyValues)
{
    const QString sql = SQL.trimmed().isEmpty() ? QStringLiteral("select * from ") + checkedTable(TableName) : SQL;
    db::Database &database = core::companyDatabase();
    // Whatever the statement says, it cannot write from here.
    db::Transaction transaction(&database, db::TransactionParams::read());
    db::Query query(&database, sql, &transaction);
    query.description = kExportErrorsToCaller;
    // Preparing makes the kind of statement known before anything runs, so one that is not a
    // select is refused without being executed.
    query.prepare();
    if (!query.isSelect())
        refuseExport(QStringLiteral("Only a select statement can be exported as XML"));
    query.execute();
    const int count = query.columnCount();
    const ElementPlan plan(columnNames(query, count), true);
    const QString element = TableName.trimmed().isEmpty() ? QStringLiteral("orderheader") : TableName.trimmed().toLower();
    DocumentWriter writer(QStringLiteral("tarvaneexport"), ExportEmptyValues);
    // One buffer serves all rows; writeRow turns the values into text before the next fetch
    // overwrites them.
    QVector<QVariant> row(count);
    while (query.nextInto(row.data()))
        writer.writeRow(element, 1, plan, row.constData(), count, true, [] {});
    query.close();
    transaction.commit();
    // The file is written only after the query is closed and the transaction ended, so a failure
    // to save leaves no read open.
    const QString text = writer.finish();
    if (!FileName.trimmed().isEmpty())
        SaveXmlText(FileName, text);
    return text;
}

// Reads the orders in groups, and for each group first the headers, then all their lines, so two
// statements serve up to kKeysPerStatement order numbers. Headers come out sorted by key within a
// group, not in the order the caller listed them.
QString ExportOrdersToXML(const QString &OrderType, const QString &OrderNumber, const QString &FileName,
                          const QString &IncludedHeaderFields, const QString &ExcludedHeaderFields,
                          const QString &IncludedLineFields, const QString &ExcludedLineFields,
                          bool ExportEmptyValues, bool MultipleOrders, const QString &Delimiter)
{
    const XmlOrderTables *kind = FindXmlOrderTables(OrderType);
    if (!kind)
        refuseExport(inQuotes(OrderType) + QStringLiteral(" is not an order type: Sales Order, Job Order, Purchase Order, "
                                                  "Assembly Order or Sales Invoice"));
    const QString headerList = selectList(kind->HeaderTable, IncludedHeaderFields, ExcludedHeaderFields);
    const QString lineList = selectList(kind->LinesTable, IncludedLineFields, ExcludedLineFields);
    const QString key = QStringLiteral("T.") + kind->KeyColumn;
    // Without MultipleOrders the text is one number as it stands, even if it contains the
    // delimiter or line breaks.
    const QStringList numbers =
        MultipleOrders ? SplitOrderNumbers(OrderNumber, Delimiter) : QStringList{OrderNumber};

    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, db::TransactionParams::read());
    DocumentWriter writer(kind->RootElement, ExportEmptyValues);
    for (qsizetype first = 0; first < numbers.size(); first += kKeysPerStatement) {
        // The last group takes what is left: 2500 numbers make groups of 1000, 1000 and 500.
        const int count = int(std::min<qsizetype>(kKeysPerStatement, numbers.size() - first));
        const QString condition = count == 1 ? key + QStringLiteral(" = :K0")
                                             : key + QStringLiteral(" in (") + parameterList(count) + QLatin1Char(')');
        // For one sales order with no field lists this reads: select T.*, T.ORDERNUMBER as
        // TV$XMLKEY from SALESHEADER T where T.ORDERNUMBER = :K0 order by T.ORDERNUMBER. The key
        // comes last, so dropping one column hides it.
        db::Query headers(&database,
                          QStringLiteral("select ") + headerList + QStringLiteral(", ") + key + QStringLiteral(" as ")
                              + kKeyAlias + QStringLiteral(" from ") + kind->HeaderTable + QStringLiteral(" T where ")
                              + condition + QStringLiteral(" order by ") + key,
                          &transaction);
        headers.description = kExportErrorsToCaller;
        for (int i = 0; i < count; ++i)
            headers.setParam(QStringLiteral("K") + QString::number(i), numbers.at(first + i));
        headers.execute();
        // Leaves the key out of the plan and of the written columns; it is still fetched, at index
        // headerColumns.
        const int headerColumns = headers.columnCount() - 1;
        const ElementPlan headerPlan(columnNames(headers, headerColumns), true);
        QList<FetchedRow> rows;
        QStringList keys;
        QSet<QString> keySet;
        for (;;) {
            FetchedRow row;
            row.values.resize(headerColumns + 1);
            if (!headers.nextInto(row.values.data()))
                break;
            // Headers are compared by the trimmed key, but the key as stored is kept for the lines
            // statement. Two headers with one key ask for their lines only once.
            const QString k = keyOf(row.values.at(headerColumns));
            if (!keySet.contains(k)) {
                keySet.insert(k);
                keys << row.values.at(headerColumns).toString();
            }
            rows << std::move(row);
        }
        headers.close();
        // Numbers that match no header are passed over without an error, and a group with none
        // needs no lines statement. If no group finds one, the document is an empty root.
        if (rows.isEmpty())
            continue;

        // The lines of every header of the group in one read, handed out
        // by key in the order they were entered.
        QHash<QString, QList<FetchedRow>> linesByKey;
        db::Query lines(&database,
                        QStringLiteral("select ") + lineList + QStringLiteral(", ") + key + QStringLiteral(" as ")
                            + kKeyAlias + QStringLiteral(" from ") + kind->LinesTable + QStringLiteral(" T where ")
                            + (keys.size() == 1 ? key + QStringLiteral(" = :K0")
                                                : key + QStringLiteral(" in (") + parameterList(int(keys.size()))
                                                      + QLatin1Char(')'))
                            + QStringLiteral(" order by T.SYSUNIQUEID"),
                        &transaction);
        lines.description = kExportErrorsToCaller;
        for (int i = 0; i < keys.size(); ++i)
            lines.setParam(QStringLiteral("K") + QString::number(i), keys.at(i));
        lines.execute();
        const int lineColumns = lines.columnCount() - 1;
        // Lines carry no company element, so slot 0 belongs to their first written column; the
        // false passed to writeRow for lines matches this.
        const ElementPlan linePlan(columnNames(lines, lineColumns), false);
        for (;;) {
            FetchedRow line;
            line.values.resize(lineColumns + 1);
            if (!lines.nextInto(line.values.data()))
                break;
            // Appending keeps the SYSUNIQUEID order of the statement within each key, even though
            // lines of different orders arrive mixed.
            linesByKey[keyOf(line.values.at(lineColumns))].append(std::move(line));
        }
        lines.close();

        for (const FetchedRow &row : std::as_const(rows)) {
            writer.writeRow(kind->HeaderElement, 1, headerPlan, row.values.constData(), headerColumns, true, [&] {
                // A header without lines is still written, with its fields alone. The lines are
                // only read here, so headers sharing a key each get the full set.
                const auto it = linesByKey.constFind(keyOf(row.values.at(headerColumns)));
                if (it == linesByKey.constEnd())
                    return;
                for (const FetchedRow &line : it.value())
                    writer.writeRow(kind->LineElement, 2, linePlan, line.values.constData(), lineColumns, false,
                                    [] {});
            });
        }
    }
    transaction.commit();
    const QString text = writer.finish();
    if (!FileName.trimmed().isEmpty())
        SaveXmlText(FileName, text);
    return text;
}

// Builds the same form of document from data sets, without a statement, a transaction or a file.
// The comparison with "salesinvoice" is case-sensitive; other roots get the order element names.
QString DataSetsToXML(const QString &RootName, db::DataSet &Rows, db::DataSet *Lines, const QString &TableName,
                      bool ExportEmptyValues)
{
    QString rowElement;
    QString lineElement;
    if (!TableName.trimmed().isEmpty()) {
        rowElement = TableName.trimmed().toLower();
        // With a table name the rows stand alone, so lines are dropped even when the caller passed
        // them.
        Lines = nullptr;
    } else if (RootName == QLatin1String("salesinvoice")) {
        rowElement = QStringLiteral("invoiceheader");
        lineElement = QStringLiteral("invoiceline");
    } else {
        rowElement = QStringLiteral("orderheader");
        lineElement = QStringLiteral("orderline");
    }
    // Copies the current row's values in field order, which has to match the fieldNames() order
    // the plans are built from.
    auto valuesOf = [](db::DataSet &Set) {
        QVector<QVariant> values(Set.fieldCount());
        for (int c = 0; c < Set.fieldCount(); ++c)
            values[c] = Set.field(c).value();
        return values;
    };
    DocumentWriter writer(RootName, ExportEmptyValues);
    const ElementPlan rowPlan(Rows.fieldNames(), true);
    // Rows moves with its controls on: a detail follows its master's moves.
    const db::Bookmark at = Rows.bookmark();
    // The bookmark above has to be taken before this move, or the row the caller stood on would be
    // lost.
    Rows.first();
    while (!Rows.eof()) {
        const QVector<QVariant> values = valuesOf(Rows);
        writer.writeRow(rowElement, 1, rowPlan, values.constData(), int(values.size()), true, [&] {
            // Missing or inactive lines leave the header with its fields only.
            if (!Lines || !Lines->isActive())
                return;
            const ElementPlan linePlan(Lines->fieldNames(), false);
            // Lines is walked from its start for each header row, relying on the master-detail
            // link to have brought in that row's lines.
            Lines->first();
            while (!Lines->eof()) {
                const QVector<QVariant> line = valuesOf(*Lines);
                writer.writeRow(lineElement, 2, linePlan, line.constData(), int(line.size()), false, [] {});
                Lines->next();
            }
        });
        Rows.next();
    }
    // Returns Rows to the row it stood on before the export. Without a valid bookmark it stays at
    // the end, where the loop left it.
    if (at.isValid())
        Rows.gotoBookmark(at);
    return writer.finish();
}

} // namespace reporting
