#include "reportdata.h"

#include "platform/db/dataset.h"

namespace report {

QByteArray ReportDataSet::blob(int field) const
{
    const QVariant v = value(field);
    if (v.userType() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

QVector<ReportField> DbDataSetAdapter::fields() const
{
    QVector<ReportField> out;
    for (const db::FieldDef &def : m_dataSet.fieldDefs()) {
        ReportField f;
        f.name = def.name.toUpper();
        switch (def.type) {
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::BigInt: f.kind = FieldKind::Integer; break;
        case db::FieldType::Numeric: f.kind = FieldKind::Number; break;
        case db::FieldType::Float:
        case db::FieldType::Double: f.kind = FieldKind::Float; break;
        case db::FieldType::Date: f.kind = FieldKind::Date; break;
        case db::FieldType::Time: f.kind = FieldKind::Time; break;
        case db::FieldType::Timestamp: f.kind = FieldKind::DateTime; break;
        case db::FieldType::Boolean: f.kind = FieldKind::Boolean; break;
        case db::FieldType::BlobBinary: f.kind = FieldKind::Blob; break;
        default: f.kind = FieldKind::Text; break;
        }
        out.append(f);
    }
    return out;
}

void DbDataSetAdapter::first()
{
    if (m_dataSet.isActive())
        m_dataSet.first();
}

void DbDataSetAdapter::next()
{
    m_dataSet.next();
}

bool DbDataSetAdapter::eof() const
{
    return !m_dataSet.isActive() || m_dataSet.isEmpty() || m_dataSet.eof();
}

int DbDataSetAdapter::recNo() const
{
    return m_dataSet.recNo();
}

void DbDataSetAdapter::moveTo(int row)
{
    m_dataSet.moveTo(row);
}

int DbDataSetAdapter::fieldIndex(const QString &name) const
{
    const QVector<db::FieldDef> &defs = m_dataSet.fieldDefs();
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DbDataSetAdapter::value(int field) const
{
    return m_dataSet.field(field).value();
}

QString ReportDataSet::displayFormat(int) const
{
    return QString();
}

QString DbDataSetAdapter::displayFormat(int field) const
{
    return m_dataSet.field(field).displayFormat;
}

QByteArray DbDataSetAdapter::blob(int field) const
{
    const QVariant v = m_dataSet.field(field).value();
    if (v.userType() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

} // namespace report
