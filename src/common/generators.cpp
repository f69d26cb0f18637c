#include "common/generators.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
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
                      const QString &KeyValue, bool AddTen)
{
    const QString sequence = core::CheckColumnName(Table, SequenceField);
    QString sql = QStringLiteral("Select max(") + sequence + QStringLiteral(") as MAXSEQ from ") + Table.trimmed();
    const bool keyed = !KeyField.trimmed().isEmpty();
    if (keyed)
        sql += QStringLiteral(" where ") + core::CheckColumnName(Table, KeyField) + QStringLiteral("=:KEYVALUE");
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    if (keyed)
        q.setParam(QStringLiteral("KEYVALUE"), KeyValue);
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
