#include "core/schemaqueries.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"

namespace core {

QString GetDomainCheckValues(const QString &DomainName)
{
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase, QStringLiteral("Select RDB$VALIDATION_SOURCE from RDB$FIELDS\n"
                                               "where RDB$FIELD_NAME=:DN"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("DN"), DomainName.toUpper());
    q.execute();
    if (q.next()) {
        QString source = q.value(0).toString();
        q.close();
        source.remove(QLatin1Char('('));
        source.remove(QLatin1Char(')'));
        source.replace(QLatin1Char('\''), QLatin1Char('"'));
        // The values follow the first "in" of the rule, written in lower
        // case as the schema writes its rules.
        const int at = source.indexOf(QLatin1String("in"));
        return at < 0 ? source : source.mid(at + 2);
    }
    if (!core::run().QueueServiceMode)
        ShowMessageDialog(QStringLiteral("The Domain ") + DomainName + QStringLiteral(" was not found!"),
                          MsgKind::Error, ui::BtnOK, 0, false);
    return QString();
}

} // namespace core

namespace core {

namespace {

QString trimmedText(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

} // namespace

QString GetFieldDomain(const QString &Table, const QString &Field)
{
    return trimmedText(db::selectValue(companyDatabase(),
                                       QStringLiteral("Select RDB$FIELD_SOURCE from RDB$RELATION_FIELDS\n"
                                                      "where RDB$RELATION_NAME=:TN\n"
                                                      "and RDB$FIELD_NAME=:FN"),
                                       {{QStringLiteral("TN"), Table}, {QStringLiteral("FN"), Field}},
                                       companyReadTransaction()));
}

bool IsUniqueIndexField(const QString &Table, const QString &Field)
{
    return db::selectValue(companyDatabase(),
                           QStringLiteral("Select RDB$INDEX_SEGMENTS.RDB$FIELD_NAME from RDB$INDICES,RDB$INDEX_SEGMENTS\n"
                                          "where RDB$INDEX_SEGMENTS.RDB$INDEX_NAME=RDB$INDICES.RDB$INDEX_NAME\n"
                                          "and RDB$INDICES.RDB$RELATION_NAME=:TN\n"
                                          "and RDB$INDEX_SEGMENTS.RDB$FIELD_NAME=:FN\n"
                                          "and RDB$INDICES.RDB$UNIQUE_FLAG=1"),
                           {{QStringLiteral("TN"), Table}, {QStringLiteral("FN"), Field}}, companyReadTransaction())
        .isValid();
}

QString GetUniqueKeyField(const QString &Table)
{
    db::Query q(&companyDatabase(),
                QStringLiteral("Select RDB$INDEX_SEGMENTS.RDB$FIELD_NAME from RDB$INDICES,RDB$INDEX_SEGMENTS\n"
                               "where RDB$INDEX_SEGMENTS.RDB$INDEX_NAME=RDB$INDICES.RDB$INDEX_NAME\n"
                               "and RDB$INDICES.RDB$RELATION_NAME=:TN\n"
                               "and RDB$INDICES.RDB$UNIQUE_FLAG=1"),
                companyReadTransaction());
    q.setParam(QStringLiteral("TN"), Table);
    q.execute();
    while (q.next()) {
        const QString field = trimmedText(q.value(0));
        if (field != QLatin1String("SYSUNIQUEID") && field != QLatin1String("SYSUNIQUEKEY")) {
            q.close();
            return field;
        }
    }
    return QString();
}

bool IsView(const QString &Name)
{
    if (Name.contains(QLatin1Char(',')) || Name.size() >= 32)
        return false;
    return db::selectValue(companyDatabase(),
                           QStringLiteral("select FIRST 1 RDB$RELATION_NAME from RDB$RELATIONS\n"
                                          "where RDB$RELATION_NAME=:RELATIONNAME and RDB$VIEW_BLR is not null"),
                           {{QStringLiteral("RELATIONNAME"), Name}}, companyReadTransaction())
        .isValid();
}

QString GetCrossReferenceViewName(const QString &Table)
{
    return (Table + QStringLiteral("_CRVIEW")).toUpper();
}

QString FindCrossReferenceMatches(db::DataSet &DataSet, const QString &SearchText)
{
    if (SearchText.trimmed().isEmpty())
        return QString();
    if (DataSet.parent() && DataSet.parent()->objectName() == QLatin1String("ReportData"))
        return QString();
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->SetupInformation || !dm->SetupInformation->isActive()
        || !dm->SetupInformation->findField(QStringLiteral("ADVANCEDSEARCH"))
        || !GetSystemMasterBoolean(QStringLiteral("ADVANCEDSEARCH")))
        return QString();
    auto *sql = qobject_cast<db::SqlDataSet *>(&DataSet);
    if (!sql)
        return QString();
    const QString tables = GetFromClauseTable(sql->selectSql(), sql->fieldsClause);
    const bool several = tables.contains(QLatin1Char(','));
    const QString table = tables.section(QLatin1Char(','), 0, 0).trimmed();
    if (table.isEmpty() || !db::SqlScanner::isIdentifier(table))
        return QString();
    const QString keyField = GetUniqueKeyField(table);
    const QString view = GetCrossReferenceViewName(table);
    if (keyField.isEmpty() || !IsView(view))
        return QString();
    // Names from the catalogue, quoted; the text a parameter.
    db::Query q(&companyDatabase(),
                QStringLiteral("select ") + db::SqlScanner::quoteIdentifier(keyField) + QStringLiteral(" from ")
                    + db::SqlScanner::quoteIdentifier(view)
                    + QStringLiteral(" where CROSSREFVALUE containing CAST(:ST AS VARCHAR(%1))")
                          .arg(qMax(1, int(SearchText.size()))),
                companyReadTransaction());
    q.setParam(QStringLiteral("ST"), SearchText.toUpper());
    q.execute();
    QStringList items;
    while (q.next())
        items << (several ? table + QLatin1Char('.') : QString()) + keyField + QLatin1Char('=') + q.value(0).toString();
    return BuildCommaText(items);
}

QString GetFromClauseTable(const QString &SQL, const QString &FieldsClause)
{
    QString sql = SQL;
    if (!FieldsClause.trimmed().isEmpty() && FieldsClause.contains(QLatin1String("FROM"), Qt::CaseInsensitive))
        sql.remove(FieldsClause, Qt::CaseInsensitive);
    const int from = sql.toUpper().indexOf(QLatin1String("FROM"));
    if (from < 0)
        return QString();
    const QString rest = sql.mid(from + 5);
    QString result;
    for (const QChar c : rest) {
        const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n');
        if (blank && !result.isEmpty() && !result.endsWith(QLatin1Char(',')))
            break;
        if (c == QChar(0) || blank)
            continue;
        result += c;
    }
    return result.trimmed().toUpper();
}

QString GetDataSetTableName(db::DataSet &DataSet, bool FirstOnly)
{
    auto *sql = qobject_cast<db::SqlDataSet *>(&DataSet);
    if (!sql)
        return QString();
    const QStringList items =
        GetFromClauseTable(sql->selectSql(), sql->fieldsClause).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (items.isEmpty())
        return QString();
    return FirstOnly ? items.first().trimmed() : items.join(QLatin1Char(','));
}

QString GetWhereClause(const QString &SQL, const QString &OrderClause, const QString &GroupByClause,
                       bool KeepWhereWord)
{
    const int at = SQL.toUpper().indexOf(QLatin1String("WHERE"));
    if (at < 0)
        return QString();
    QString result = (KeepWhereWord ? SQL.mid(at) : SQL.mid(at + 5)).trimmed();
    auto removeClause = [&result](const QString &clause, const QString &words, const QString &written) {
        if (clause.trimmed().isEmpty())
            return;
        if (!clause.contains(words, Qt::CaseInsensitive))
            result.remove(written + clause, Qt::CaseInsensitive);
        else
            result.remove(clause, Qt::CaseInsensitive);
    };
    removeClause(OrderClause, QStringLiteral("ORDER BY"), QStringLiteral("Order By "));
    removeClause(GroupByClause, QStringLiteral("GROUP BY"), QStringLiteral("Group By "));
    return result;
}

bool ContainsKeyword(const QString &Text, const QString &Word)
{
    const int at = Text.indexOf(Word, 0, Qt::CaseInsensitive);
    if (at < 0 || Word.isEmpty())
        return false;
    const int after = at + int(Word.size());
    return after >= Text.size() || Text.at(after).isSpace() || Text.at(after).unicode() < 32;
}

bool FieldExists(const QString &Table, const QString &FieldName)
{
    TdmModule *dm = dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME=:TN"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("TN"), Table.trimmed().toUpper());
    q.execute();
    while (q.next())
        if (q.value(0).toString().trimmed().compare(FieldName.trimmed(), Qt::CaseInsensitive) == 0) {
            q.close();
            return true;
        }
    return false;
}

} // namespace core
