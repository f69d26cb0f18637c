#include "common/generators.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace common {

qint64 GetNextGeneratorValue(const QString &Generator, qint64 Step)
{
    const QString generator = core::CheckIdentifier(core::IdentifierKind::Generator, Generator);
    // One text per generator and step: the prepared statement is reused
    // from the attachment's cache on every later call. Callers draw from
    // one generator in loops, so the last text is kept too.
    thread_local QString lastGenerator;
    thread_local qint64 lastStep = 0;
    thread_local QString lastSql;
    if (lastSql.isEmpty() || lastStep != Step || lastGenerator != generator) {
        lastSql = QStringLiteral("SELECT GEN_ID(") + generator + QLatin1Char(',') + QString::number(Step)
            + QStringLiteral(") FROM RDB$DATABASE");
        lastGenerator = generator;
        lastStep = Step;
    }
    db::Query q(&core::companyDatabase(), lastSql, core::companyReadTransaction());
    q.execute();
    const qint64 value = q.next() ? q.value(0).toLongLong() : 0;
    q.close();
    return value;
}

void SetGeneratorValue(const QString &Generator, qint64 NewValue)
{
    const qint64 current = GetNextGeneratorValue(Generator, 0);
    if (current < NewValue) {
        const QString generator = core::CheckIdentifier(core::IdentifierKind::Generator, Generator);
        db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
            db::Query q(&core::companyDatabase(),
                        QStringLiteral("SET GENERATOR ") + generator + QStringLiteral(" TO ")
                            + QString::number(NewValue),
                        &t);
            q.execute();
        });
        return;
    }
    core::ShowMessageDialog(QStringLiteral("New Autonumber value must be greater than the current value"),
                            core::MsgKind::Information, ui::BtnOK, 0, false);
}

QString UseNewSysUniqueIdParam(const QString &SQL)
{
    QString sql = SQL;
    return sql.replace(QLatin1String(":SYSUNIQUEID"), QLatin1String(":NEW_SYSUNIQUEID"), Qt::CaseInsensitive);
}

namespace {

qint64 maxSequenceOf(db::Query &q, bool AddTen)
{
    q.execute();
    const QVariant max = q.next() ? q.value(0) : QVariant();
    q.close();
    return (max.isNull() ? 0 : max.toLongLong()) + (AddTen ? 10 : 0);
}

} // namespace

qint64 GetMaxSequence(const QString &Table, const QString &SequenceField, const QString &KeyField,
                      const QVariant &KeyValue, bool AddTen, db::Transaction *Transaction)
{
    if (KeyField.trimmed().isEmpty())
        return GetMaxSequence(Table, SequenceField, QStringList(), QVariantList(), AddTen, Transaction);
    return GetMaxSequence(Table, SequenceField, QStringList{KeyField}, QVariantList{KeyValue}, AddTen, Transaction);
}

qint64 GetMaxSequence(const QString &Table, const QString &SequenceField, const QStringList &KeyFields,
                      const QVariantList &KeyValues, bool AddTen, db::Transaction *Transaction,
                      const QString &ResultName)
{
    if (KeyFields.size() != KeyValues.size())
        throw db::UsageError(QStringLiteral("GetMaxSequence: one value per key column"));
    // The lines of a posting are numbered one after another: the statement
    // of the names last checked is kept per attachment, so a repeated call
    // costs the probe alone.
    struct Checked {
        const db::Database *database = nullptr;
        QString table, sequence, result;
        QStringList fields, keys;
        QString sql;
    };
    thread_local Checked last;
    db::Database &database = core::companyDatabase();
    if (last.database != &database || last.table != Table || last.sequence != SequenceField
        || last.result != ResultName || last.fields != KeyFields) {
        Checked made;
        made.database = &database;
        made.table = Table;
        made.sequence = SequenceField;
        made.result = ResultName;
        made.fields = KeyFields;
        made.sql = QStringLiteral("Select max(") + core::CheckColumnName(Table, SequenceField) + QStringLiteral(") as ")
            + core::CheckParameterName(ResultName) + QStringLiteral(" from ") + Table.trimmed();
        for (const QString &field : KeyFields) {
            const QString key = core::CheckColumnName(Table, field);
            made.sql += (made.keys.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + key
                + QStringLiteral("=:") + key;
            made.keys << key;
        }
        last = made;
    }
    db::Query q(&database, last.sql, Transaction ? Transaction : core::companyReadTransaction());
    for (int i = 0; i < last.keys.size(); ++i)
        q.setParam(last.keys.at(i), KeyValues.at(i));
    return maxSequenceOf(q, AddTen);
}

qint64 GetInquiryPackStatMaxSeq(const QString &PackName, const QString &InquiryName, bool AddTen)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select max(STATISTICSSEQUENCE) as MAXSEQ from MOBILITYINQUIRYPACKSTATS where PACKNAME=:PACKNAME and INQUIRYNAME=:INQUIRYNAME"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("PACKNAME"), PackName);
    q.setParam(QStringLiteral("INQUIRYNAME"), InquiryName);
    return maxSequenceOf(q, AddTen);
}

} // namespace common

namespace common {

QString GetNewUUID()
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select uuid_to_char(gen_uuid()) as UID from rdb$database"), {},
                           core::companyReadTransaction())
        .toString();
}

} // namespace common
