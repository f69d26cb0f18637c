#pragma once
// Every object of a company database's schema as lines of text, so that two
// builds (the schema files against the isql path, an upgraded company
// against a new one) can be compared line by line.

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

namespace schematest {

// The text of a body or expression without its layout, as a short digest:
// the same statement written on other lines (or built by a version step
// through EXECUTE STATEMENT) reads the same.
inline QString sourceDigest(const QString &source)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QString text = source;
    text.remove(whitespace);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Every object of the schema as one line of text, for comparing two builds:
// tables, columns with their types, domains, defaults and computed
// expressions, procedures, functions and triggers with their bodies,
// indexes and generators.
inline QStringList schemaObjects(db::Database &database, db::Transaction &transaction)
{
    QStringList objects;
    auto plain = [&](const QString &sql) {
        db::Query query(&database, sql, &transaction);
        query.execute();
        while (query.next())
            objects << query.value(0).toString().trimmed();
        query.close();
    };
    auto withSources = [&](const QString &sql) {
        db::Query query(&database, sql, &transaction);
        query.execute();
        while (query.next()) {
            QString line = query.value(0).toString().trimmed();
            for (int i = 1; i < query.columns().size(); ++i)
                line += QLatin1Char(' ') + sourceDigest(db::resolveBlob(query.value(i)).toString());
            objects << line;
        }
        query.close();
    };
    plain(QStringLiteral(
        "select 'table ' || trim(rdb$relation_name) from rdb$relations "
        "where rdb$system_flag = 0 order by 1"));
    withSources(QStringLiteral(
        "select 'column ' || trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) || ' ' "
        "  || f.rdb$field_type || '/' || coalesce(f.rdb$field_sub_type, 0) || '/' || f.rdb$field_length "
        "  || '/' || f.rdb$field_scale || '/' || coalesce(rf.rdb$null_flag, 0) || ' ' "
        "  || case when rf.rdb$field_source starting with 'RDB$' then '' else trim(rf.rdb$field_source) end, "
        "  coalesce(rf.rdb$default_source, f.rdb$default_source), f.rdb$computed_source "
        "from rdb$relation_fields rf "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
        "where r.rdb$system_flag = 0 order by 1"));
    plain(QStringLiteral(
        "select 'domain ' || trim(rdb$field_name) || ' ' || coalesce(cast(rdb$validation_source as varchar(4000)), '') "
        "from rdb$fields where rdb$system_flag = 0 and rdb$field_name not starting with 'RDB$' order by 1"));
    withSources(QStringLiteral(
        "select 'procedure ' || trim(rdb$procedure_name), rdb$procedure_source from rdb$procedures "
        "where rdb$system_flag = 0 order by 1"));
    withSources(QStringLiteral(
        "select 'function ' || trim(rdb$function_name), rdb$function_source from rdb$functions "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1"));
    withSources(QStringLiteral(
        "select 'trigger ' || trim(rdb$trigger_name) || ' ' || coalesce(trim(rdb$relation_name), '') "
        "  || ' ' || rdb$trigger_type || ' ' || coalesce(rdb$trigger_inactive, 0), rdb$trigger_source "
        "from rdb$triggers where rdb$system_flag = 0 order by 1"));
    plain(QStringLiteral(
        "select 'index ' || trim(rdb$index_name) || ' ' || trim(rdb$relation_name) || ' ' "
        "  || coalesce(rdb$unique_flag, 0) || ' ' || coalesce(cast(rdb$expression_source as varchar(1000)), '') "
        "from rdb$indices where rdb$system_flag = 0 order by 1"));
    plain(QStringLiteral(
        "select 'index segment ' || trim(s.rdb$index_name) || ' ' || s.rdb$field_position || ' ' "
        "  || trim(s.rdb$field_name) from rdb$index_segments s "
        "join rdb$indices i on i.rdb$index_name = s.rdb$index_name where i.rdb$system_flag = 0 order by 1"));
    plain(QStringLiteral(
        "select 'generator ' || trim(rdb$generator_name) from rdb$generators where rdb$system_flag = 0 order by 1"));
    return objects;
}

} // namespace schematest
