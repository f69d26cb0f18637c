#include "customscreens/editview/editviewsql.h"

#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"

#include <QRegularExpression>
#include <QSet>

namespace customscreens {

namespace {

const QString kEditViewKey = QStringLiteral("SYSUNIQUEID");
const QString kEditViewHeaderKey = QStringLiteral("HEADERSYSUNIQUEID");

// The top-level words of a select, with where each one stands.
QVector<db::SqlScanner::Word> topLevelWords(const QString &sql)
{
    QVector<db::SqlScanner::Word> top;
    for (const auto &w : db::SqlScanner::words(sql))
        if (w.depth == 0)
            top << w;
    return top;
}

int indexOfWord(const QVector<db::SqlScanner::Word> &words, const QString &upper, int from = 0)
{
    for (int i = from; i < words.size(); ++i)
        if (words[i].upper == upper)
            return i;
    return -1;
}

// A select taken apart where a condition goes in: what stands before the
// condition's place, the fixed condition (without WHERE), and the clauses
// after it (ORDER BY and the like).
struct SelectShape {
    QString beforeWhere; // up to WHERE, or the whole head when there is none
    QString condition;   // the text after WHERE, trimmed
    bool hasWhere = false;
    bool conditionHasOr = false;
    QString tail;        // from the first clause after the condition, trimmed
    bool tailIsOrderBy = false;
    QString orderBy;     // the ORDER BY clause without its words
    QString fromClause;  // after FROM up to WHERE or the tail
};

SelectShape shapeOf(const QString &sqlIn)
{
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    SelectShape s;
    const QVector<db::SqlScanner::Word> top = topLevelWords(sql);
    const int from = indexOfWord(top, QStringLiteral("FROM"));
    int tailAt = sql.size();
    int tailWord = -1;
    static const QSet<QString> tailWords{QStringLiteral("GROUP"), QStringLiteral("HAVING"),
                                         QStringLiteral("PLAN"), QStringLiteral("ORDER"),
                                         QStringLiteral("ROWS"), QStringLiteral("FOR"),
                                         QStringLiteral("UNION")};
    int whereWord = -1;
    for (int i = from < 0 ? 0 : from + 1; i < top.size(); ++i) {
        if (whereWord < 0 && top[i].upper == QLatin1String("WHERE")) {
            whereWord = i;
            continue;
        }
        if (tailWords.contains(top[i].upper)) {
            tailWord = i;
            tailAt = top[i].start;
            break;
        }
    }
    const int headEnd = whereWord >= 0 ? top[whereWord].start : tailAt;
    s.beforeWhere = sql.left(headEnd).trimmed();
    if (from >= 0)
        s.fromClause = sql.mid(top[from].end, headEnd - top[from].end).trimmed();
    if (whereWord >= 0) {
        s.hasWhere = true;
        s.condition = sql.mid(top[whereWord].end, tailAt - top[whereWord].end).trimmed();
        for (int i = whereWord + 1; i < top.size() && top[i].start < tailAt; ++i)
            if (top[i].upper == QLatin1String("OR"))
                s.conditionHasOr = true;
    }
    s.tail = sql.mid(tailAt).trimmed();
    if (tailWord >= 0 && top[tailWord].upper == QLatin1String("ORDER") && tailWord + 1 < top.size()
        && top[tailWord + 1].upper == QLatin1String("BY")) {
        s.tailIsOrderBy = true;
        s.orderBy = sql.mid(top[tailWord + 1].end).trimmed();
    }
    return s;
}

// The clauses after the condition, ORDER BY written in capitals.
QString tailText(const SelectShape &s)
{
    if (s.tail.isEmpty())
        return QString();
    return QLatin1Char(' ') + (s.tailIsOrderBy ? QStringLiteral("ORDER BY ") + s.orderBy : s.tail);
}

// The select with Condition joined to its own: " and " after a WHERE of
// its own (in brackets when it holds an OR, so the added condition binds
// to all of it), " where " otherwise; placed before ORDER BY.
QString withCondition(const SelectShape &s, const QString &condition)
{
    QString out = s.beforeWhere;
    if (s.hasWhere)
        out += QStringLiteral(" where ")
            + (s.conditionHasOr ? QLatin1Char('(') + s.condition + QLatin1Char(')') : s.condition)
            + QStringLiteral(" and ");
    else
        out += QStringLiteral(" where ");
    return out + condition;
}

// Text split at its commas outside brackets, literals and comments.
QStringList splitTopLevelCommas(const QString &text)
{
    QStringList items;
    int depth = 0;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int skip = db::SqlScanner::skipNonCode(text, i);
        if (skip != i) {
            i = skip - 1;
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            items << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    items << text.mid(start).trimmed();
    return items;
}

// The first relation named after FROM and the name it goes by in the
// select (its alias, else itself).
struct FromTable {
    QString table;
    QString qualifier;
    bool several = false; // a join or a second relation
};

FromTable firstFromTable(const QString &fromClause)
{
    FromTable t;
    const QVector<db::SqlScanner::Word> words = topLevelWords(fromClause);
    if (words.isEmpty())
        return t;
    // A name in double quotes is no plain word: the scanner steps over it,
    // and such a first relation is left unwritten.
    if (!fromClause.left(words[0].start).trimmed().isEmpty())
        return t;
    t.table = words[0].upper;
    t.qualifier = t.table;
    static const QSet<QString> joinWords{QStringLiteral("JOIN"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
                                         QStringLiteral("INNER"), QStringLiteral("OUTER"), QStringLiteral("FULL"),
                                         QStringLiteral("CROSS"), QStringLiteral("NATURAL"), QStringLiteral("ON")};
    int next = 1;
    if (next < words.size() && words[next].upper == QLatin1String("AS"))
        ++next;
    if (next < words.size() && !joinWords.contains(words[next].upper)
        && fromClause.mid(words[next - 1].end, words[next].start - words[next - 1].end).trimmed().isEmpty())
        t.qualifier = words[next].upper;
    for (const auto &w : words)
        if (joinWords.contains(w.upper))
            t.several = true;
    // A comma between relations at the top level.
    if (splitTopLevelCommas(fromClause).size() > 1)
        t.several = true;
    return t;
}

// The items of a select list, split at its top-level commas.
QStringList selectItems(const QString &sql)
{
    const QVector<db::SqlScanner::Word> top = topLevelWords(sql);
    const int select = indexOfWord(top, QStringLiteral("SELECT"));
    const int from = indexOfWord(top, QStringLiteral("FROM"), select + 1);
    if (select < 0)
        return {};
    const QString fields = sql.mid(top[select].end, (from < 0 ? sql.size() : top[from].start) - top[select].end);
    return splitTopLevelCommas(fields);
}

// The item's first word: blanks separate, double quotes group.
QString selectItemFirstWord(const QString &item)
{
    QString word;
    bool quoted = false;
    for (const QChar c : item.trimmed()) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c.isSpace() || c == QLatin1Char(',')))
            break;
        word += c;
    }
    return word;
}

// The name a select item goes by: its last word, a "TABLE.COLUMN" by the
// part after the dot.
QString selectItemName(const QString &item)
{
    const QStringList words = item.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    QString last = words.last();
    last.remove(QLatin1Char('"'));
    const int dot = last.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? last.mid(dot + 1) : last;
}

// A name as a statement writes it: a stored name that is no plain
// upper-case identifier goes in double quotes.
QString editViewSqlName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return plain.match(name).hasMatch() ? name : db::SqlScanner::quoteIdentifier(name);
}

bool isParameterName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return plain.match(name).hasMatch();
}

// The writable columns of a table as a set, empty when it is none.
QSet<QString> writableColumnSet(const EditViewColumnsOf &ColumnsOf, const QString &table)
{
    QSet<QString> set;
    if (table.isEmpty() || !ColumnsOf)
        return set;
    for (const QString &c : ColumnsOf(table))
        set.insert(c.toUpper());
    return set;
}

// The insert, update and delete statements over the written pairs.
void buildWrites(EditViewStatements &s, const QStringList &columns, const QStringList &fields)
{
    if (s.table.isEmpty() || columns.isEmpty())
        return;
    const QString table = editViewSqlName(s.table);
    QStringList params, sets, pairs;
    for (int i = 0; i < columns.size(); ++i) {
        params << QLatin1Char(':') + fields.at(i);
        sets << editViewSqlName(columns.at(i)) + QStringLiteral(" =:") + fields.at(i);
        pairs << columns.at(i) + QLatin1Char('=') + fields.at(i);
    }
    QStringList quoted;
    for (const QString &c : columns)
        quoted << editViewSqlName(c);
    s.columnMap = pairs.join(QLatin1Char(','));
    s.insertSql = QStringLiteral("Insert into ") + table + QStringLiteral(" (") + quoted.join(QLatin1Char(','))
        + QStringLiteral(")") + QStringLiteral(" Values (") + params.join(QLatin1Char(',')) + QStringLiteral(")");
    s.updateSql = QStringLiteral("Update ") + table + QStringLiteral(" set ") + sets.join(QLatin1Char(','))
        + QStringLiteral(" where SYSUNIQUEID = :OLD_SYSUNIQUEID");
    s.deleteSql = QStringLiteral("delete from ") + table + QStringLiteral(" where SYSUNIQUEID = :OLD_SYSUNIQUEID");
}

// Chooses what each field writes: Column(i) proposes a column of the table
// (blank for none); only a column of the table not yet taken is written.
template<typename Propose>
void chooseColumns(EditViewStatements &s, const QVector<db::FieldDef> &Fields, const QSet<QString> &tableColumns,
                   Propose column)
{
    QStringList columns, fields;
    QSet<QString> taken;
    for (int i = 0; i < Fields.size(); ++i) {
        const QString name = Fields.at(i).name;
        QString c = s.table.isEmpty() ? QString() : column(i).toUpper();
        if (!c.isEmpty() && (!tableColumns.contains(c) || taken.contains(c) || !isParameterName(name)))
            c.clear();
        s.sourceColumns << c;
        if (c.isEmpty()) {
            s.readOnlyFields << name;
            continue;
        }
        taken.insert(c);
        columns << c;
        fields << name;
    }
    buildWrites(s, columns, fields);
}

// A select as the statements see it: its shape, its first relation and
// that relation's writable columns; the relation is the statements' table
// only when the database knows it.
struct EditedSelect {
    SelectShape shape;
    FromTable from;
    QSet<QString> columns;
};

EditedSelect editedSelect(const QString &select, const EditViewColumnsOf &ColumnsOf, EditViewStatements &s)
{
    EditedSelect e;
    e.shape = shapeOf(select);
    e.from = firstFromTable(e.shape.fromClause);
    e.columns = writableColumnSet(ColumnsOf, e.from.table);
    if (!e.columns.isEmpty())
        s.table = e.from.table;
    return e;
}

} // namespace

EditViewColumnsOf EditViewTableColumns(db::Database &Database)
{
    db::Database *database = &Database;
    return [database](const QString &Table) {
        QStringList columns;
        try {
            const QSet<QString> computed = core::GetComputedColumnNames(*database, Table);
            for (const QString &c : core::GetTableColumnNames(*database, Table))
                if (!computed.contains(c.toUpper()))
                    columns << c;
        } catch (const db::UsageError &) {
            // Not a relation of this database: nothing can be written.
            columns.clear();
        }
        return columns;
    };
}

QString EditViewSelectTable(const QString &SelectSql) { return firstFromTable(shapeOf(SelectSql).fromClause).table; }

QString EditViewSelectItemColumn(const QString &SelectSql, const QString &FieldName, int Position)
{
    const QStringList items = selectItems(SelectSql);
    QString item;
    for (const QString &candidate : items)
        if (candidate.contains(QLatin1Char(' ')) && selectItemName(candidate).compare(FieldName, Qt::CaseInsensitive) == 0) {
            item = candidate;
            break;
        }
    if (item.isEmpty())
        item = items.value(Position);
    const QString word = selectItemFirstWord(item);
    // The innermost of the functions whose argument is the column.
    int best = -1;
    int bestLength = 0;
    for (const QString &prefix : {QStringLiteral("cast("), QStringLiteral("sum("), QStringLiteral("min("),
                                 QStringLiteral("max("), QStringLiteral("avg(")}) {
        const int at = word.lastIndexOf(prefix, -1, Qt::CaseInsensitive);
        if (at > best) {
            best = at;
            bestLength = int(prefix.size());
        }
    }
    if (best < 0)
        return QString();
    const QString rest = word.mid(best + bestLength).trimmed();
    int end = 0;
    while (end < rest.size()
           && (db::SqlScanner::isIdentChar(rest.at(end)) || rest.at(end) == QLatin1Char('.')))
        ++end;
    return rest.left(end);
}

EditViewStatements DeriveHeaderStatements(const QString &SelectSql, const QVector<db::FieldDef> &Fields,
                                          const EditViewColumnsOf &ColumnsOf)
{
    EditViewStatements s;
    s.selectSql = SelectSql;
    const EditedSelect edited = editedSelect(SelectSql, ColumnsOf, s);
    const SelectShape &shape = edited.shape;
    const FromTable &from = edited.from;
    const QSet<QString> &tableColumns = edited.columns;
    chooseColumns(s, Fields, tableColumns, [&](int i) -> QString {
        const db::FieldDef &f = Fields.at(i);
        if (!f.origin.trimmed().isEmpty())
            // A field of another table (a join) is not this table's to write.
            return f.relation.trimmed().compare(s.table, Qt::CaseInsensitive) == 0 ? f.origin.trimmed() : QString();
        QString column = EditViewSelectItemColumn(SelectSql, f.name, i);
        const int dot = column.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString qualifier = column.left(dot).toUpper();
            if (qualifier != from.table && qualifier != from.qualifier)
                return QString();
            column = column.mid(dot + 1);
        }
        return column;
    });
    if (!s.table.isEmpty())
        s.refreshSql = withCondition(shape, editViewSqlName(from.qualifier) + QStringLiteral(".SYSUNIQUEID=:SYSUNIQUEID"))
            + tailText(shape);
    return s;
}

QString LinesSelectSql(const QString &LinesSelect)
{
    const SelectShape shape = shapeOf(LinesSelect);
    const FromTable from = firstFromTable(shape.fromClause);
    // Joined to another table the link names its own table's column.
    const QString link = (from.several && !from.qualifier.isEmpty() ? editViewSqlName(from.qualifier) + QLatin1Char('.')
                                                                     : QString())
        + QStringLiteral("HEADERSYSUNIQUEID=:SYSUNIQUEID");
    return withCondition(shape, link) + tailText(shape);
}

EditViewStatements DeriveLinesStatements(const QString &LinesSelect, const QVector<db::FieldDef> &Fields,
                                         const EditViewColumnsOf &ColumnsOf)
{
    EditViewStatements s;
    s.selectSql = LinesSelectSql(LinesSelect);
    const EditedSelect edited = editedSelect(LinesSelect, ColumnsOf, s);
    const SelectShape &shape = edited.shape;
    const FromTable &from = edited.from;
    const QSet<QString> &tableColumns = edited.columns;
    chooseColumns(s, Fields, tableColumns, [&](int i) -> QString {
        const db::FieldDef &f = Fields.at(i);
        return f.relation.trimmed().compare(s.table, Qt::CaseInsensitive) == 0 ? f.origin.trimmed() : QString();
    });
    if (s.table.isEmpty())
        return s;
    // The refresh reads the line by its own key; its header is the one
    // the line names (a ":SYSUNIQUEID" here would be the line's own key).
    bool hasHeaderField = false;
    for (const db::FieldDef &f : Fields)
        hasHeaderField = hasHeaderField || f.name.compare(kEditViewHeaderKey, Qt::CaseInsensitive) == 0;
    const QString qualifier = editViewSqlName(from.qualifier);
    const QString headerLink = (from.several ? qualifier + QLatin1Char('.') : QString())
        + QStringLiteral("HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID");
    const QString ownKey = QStringLiteral("( ") + qualifier + QStringLiteral(".SYSUNIQUEID = :OLD_SYSUNIQUEID )");
    const QString condition =
        hasHeaderField ? QStringLiteral("( ") + headerLink + QStringLiteral(" ) and ") + ownKey : ownKey;
    if (shape.hasWhere)
        s.refreshSql = shape.beforeWhere + QStringLiteral(" WHERE (") + shape.condition + QStringLiteral(") and ")
            + condition + tailText(shape);
    else
        s.refreshSql = shape.beforeWhere + QStringLiteral(" WHERE ") + condition + tailText(shape);
    return s;
}

// ---------------------------------------------------------------- datasets

void SetupEditViewDataSet(db::SqlDataSet &DataSet)
{
    DataSet.setTransaction(core::companyReadTransaction());
    DataSet.setUpdateTransaction(core::companyWriteTransaction());
    DataSet.autoCommit = true;
    DataSet.setKeyFields({kEditViewKey});
    DataSet.setKeyGenerator(kEditViewKey, kEditViewKey);
    auto previous = DataSet.afterOpen;
    DataSet.afterOpen = [previous](db::DataSet &ds) {
        auto &sql = static_cast<db::SqlDataSet &>(ds);
        sql.loadFieldDomains();
        for (const db::FieldDef &def : ds.fieldDefs()) {
            db::Field &f = ds.fieldByName(def.name);
            if (def.type == db::FieldType::Date)
                f.displayFormat = QStringLiteral("dd/MM/yyyy");
            else if (def.type == db::FieldType::Timestamp)
                f.displayFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");
        }
        if (previous)
            previous(ds);
    };
}

void ApplyEditViewStatements(db::SqlDataSet &DataSet, const EditViewStatements &Statements)
{
    DataSet.setUpdateTable(Statements.table);
    DataSet.insertSql = Statements.insertSql;
    DataSet.updateSql = Statements.updateSql;
    DataSet.deleteSql = Statements.deleteSql;
    DataSet.refreshSql = Statements.refreshSql;
    DataSet.setReadOnlyFields(Statements.readOnlyFields);
    for (const QString &name : Statements.readOnlyFields)
        if (db::Field *f = DataSet.findField(name))
            f->readOnly = true;
}

EditViewSavedSelection SaveEditViewSelection(const db::SqlDataSet &List)
{
    EditViewSavedSelection saved;
    for (const QString &name : List.conditionNames())
        saved.conditions << name + QLatin1Char('=') + List.conditionText(name);
    for (const QString &name : List.paramNames())
        saved.params.append({name, List.param(name)});
    return saved;
}

EditViewStatements PrepareEditViewHeader(db::SqlDataSet &qryMasterEntry_, const db::SqlDataSet &List,
                                         const EditViewSavedSelection &Saved)
{
    const QString select = List.baseSelectSql();
    qryMasterEntry_.setSelectSql(select);
    qryMasterEntry_.clearConditions();
    if (!Saved.conditions.isEmpty() && List.conditionNames().isEmpty()) {
        for (const QString &line : Saved.conditions) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                qryMasterEntry_.addCondition(line.left(eq), line.mid(eq + 1), true);
        }
        for (const auto &[name, value] : Saved.params)
            qryMasterEntry_.setParam(name, value);
    } else {
        for (const QString &name : List.conditionNames())
            qryMasterEntry_.addCondition(name, List.conditionText(name), List.conditionEnabled(name));
        for (const QString &name : List.paramNames())
            qryMasterEntry_.setParam(name, List.param(name));
    }
    SetupEditViewDataSet(qryMasterEntry_);
    qryMasterEntry_.open();
    const EditViewStatements s =
        DeriveHeaderStatements(select, qryMasterEntry_.fieldDefs(), EditViewTableColumns(*qryMasterEntry_.database()));
    ApplyEditViewStatements(qryMasterEntry_, s);
    return s;
}

EditViewStatements PrepareEditViewLines(db::SqlDataSet &DC_1, const QString &LinesSelect,
                                        db::SqlDataSet &qryMasterEntry_,
                                        std::function<void(db::DataSet &)> LinesNewRecord)
{
    DC_1.setSelectSql(LinesSelectSql(LinesSelect));
    SetupEditViewDataSet(DC_1);
    DC_1.setParam(kEditViewKey, qryMasterEntry_.isActive() ? qryMasterEntry_.fieldByName(kEditViewKey).value() : QVariant());
    DC_1.setMasterSource(&qryMasterEntry_);
    DC_1.open();
    const EditViewStatements s =
        DeriveLinesStatements(LinesSelect, DC_1.fieldDefs(), EditViewTableColumns(*DC_1.database()));
    ApplyEditViewStatements(DC_1, s);
    db::SqlDataSet *header = &qryMasterEntry_;
    DC_1.onNewRecord = [header, LinesNewRecord](db::DataSet &lines) {
        if (db::Field *link = lines.findField(kEditViewHeaderKey); link && header->isActive())
            link->setValue(header->fieldByName(kEditViewKey).value());
        if (LinesNewRecord)
            LinesNewRecord(lines);
    };
    // A header deleted takes its lines with it, in the same transaction:
    // a refusal of either keeps both.
    if (!s.table.isEmpty() && s.sourceColumns.contains(kEditViewHeaderKey)) {
        const QString deleteLines = QStringLiteral("delete from ") + editViewSqlName(s.table) + QStringLiteral(" where ")
            + kEditViewHeaderKey + QStringLiteral(" = :HEADERKEY");
        auto previous = qryMasterEntry_.writeDependants;
        qryMasterEntry_.writeDependants = [deleteLines, previous](db::SqlDataSet &ds, bool deleting) {
            if (previous)
                previous(ds, deleting);
            if (!deleting)
                return;
            db::Query q(ds.database(), deleteLines, ds.updateTransaction());
            q.setParam(QStringLiteral("HEADERKEY"), ds.fieldByName(kEditViewKey).oldValue());
            q.executeNonQuery();
        };
    }
    return s;
}

} // namespace customscreens
