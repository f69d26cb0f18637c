#include "existencetests.h"

#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QRegularExpression>

namespace common {

namespace {

const QString kExists = QStringLiteral("Exists");
const QString kOnlyOne = QStringLiteral("OnlyOne");
const QString kMultiple = QStringLiteral("Multiple");

// The parameter names of the keys of the older tests, in key order.
const QString kKeyParams[] = {QStringLiteral("PAR"), QStringLiteral("PARTWO"), QStringLiteral("PARTHREE"),
                              QStringLiteral("PARFOUR")};

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// True when the statement returns a row.
bool anyRow(db::Query &q)
{
    q.execute();
    const bool found = q.next();
    q.close();
    return found;
}

// Rows of an executed statement, counted to its end.
int countRows(db::Query &q)
{
    q.execute();
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

// The older multi-key test: "select first 1 SELECT from TABLE where K1 =
// :PAR and K2 = :PARTWO ...", exact and then, unless exactOnly, comparing
// upper-cased columns and values.
bool existsByKeys(const QString &table, const QString &selectField, const QStringList &keyFields,
                  const QStringList &values, bool exactOnly, bool ignoreCaseOnly, const QString &condition)
{
    const QString head = QStringLiteral("select first 1 ") + core::checkedIdentifier(selectField, "field")
        + QStringLiteral(" from ") + core::checkedIdentifier(table, "table") + QStringLiteral(" where ");
    QStringList keys;
    for (const QString &k : keyFields)
        keys << core::checkedIdentifier(k, "key field");
    const QString tail = condition.trimmed().isEmpty() ? QString()
                                                       : QStringLiteral("\nand (") + condition + QLatin1Char(')');

    auto run = [&](bool ignoringCase) {
        QString sql = head;
        for (int i = 0; i < keys.size(); ++i) {
            if (i > 0)
                sql += QStringLiteral(" and ");
            // Ignoring case, both sides upper-cased by the database's rule.
            if (ignoringCase)
                sql += QStringLiteral("upper(") + keys.at(i) + QStringLiteral(") = ")
                    + core::UpperSearchTextParameter(kKeyParams[i], values.at(i));
            else
                sql += keys.at(i) + QStringLiteral(" = :") + kKeyParams[i];
        }
        sql += tail;
        db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
        for (int i = 0; i < keys.size(); ++i)
            q.setParam(kKeyParams[i], values.at(i));
        return anyRow(q);
    };

    if (!ignoreCaseOnly && run(false))
        return true;
    if (!exactOnly && run(true))
        return true;
    return false;
}

// The column of a second-key clause " and COLUMN=", which must have exactly
// that form: it is placed into the statement.
QString secondKeyColumn(const QString &clause)
{
    static const QRegularExpression form(QStringLiteral("^\\s*and\\s+([A-Za-z][A-Za-z0-9_$]*)\\s*=\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(clause);
    if (!m.hasMatch())
        throw db::UsageError(
            QStringLiteral("Invalid second key clause \"%1\": expected \" and \", a column name and \"=\"").arg(clause));
    return core::checkedIdentifier(m.captured(1), "key field");
}

// "select first N SYSUNIQUEID from T [where K1=:PAR [and K2=:PARTWO]]".
QString countedSelect(int first, const QString &table, const QString *keyField1, const QString *secondKeyClause)
{
    QString sql = QStringLiteral("select first ") + QString::number(first) + QStringLiteral(" SYSUNIQUEID from ")
        + core::checkedIdentifier(table, "table");
    if (keyField1)
        sql += QStringLiteral(" where ") + core::checkedIdentifier(*keyField1, "key field") + QStringLiteral("=:PAR");
    if (secondKeyClause)
        sql += QStringLiteral(" and ") + secondKeyColumn(*secondKeyClause) + QStringLiteral("=:PARTWO");
    return sql;
}

int countMatches(const QString &sql, const QVariant *value1, const QVariant *value2)
{
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    if (value1)
        q.setParam(kKeyParams[0], *value1);
    if (value2)
        q.setParam(kKeyParams[1], *value2);
    return countRows(q);
}

bool checkByKind(const QString &kind, const QString &table, const QString *keyField1, const QVariant *value1,
                 const QString *secondKeyClause, const QVariant *value2)
{
    const bool exists = kind == kExists;
    const int rows = countMatches(countedSelect(exists ? 1 : 2, table, keyField1, secondKeyClause), value1, value2);
    if (exists)
        return rows > 0;
    if (kind == kOnlyOne)
        return rows == 1;
    if (kind == kMultiple)
        return rows == 2;
    return false;
}

QStringList textLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(breaks);
    // A final line break ends the last line rather than starting another.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// ------------------------------------------------- older, with retry

bool RefuseUnknownItemCode(QString &Value, QString &Error)
{
    const QString code = Value.trimmed();
    if (code.isEmpty())
        return false;
    if (!RecordExists(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), code)) {
        Error = QStringLiteral("Sorry - This Item Code does not exist");
        return true;
    }
    Value = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), code,
                                     QStringLiteral("ITEMCODE"), true);
    return false;
}

bool RecordExists(const QString &Table, const QString &KeyField, const QString &Value, bool ExactOnly,
                  bool IgnoreCaseOnly)
{
    if (isBlank(Value))
        return false;
    return existsByKeys(Table, QStringLiteral("SYSUNIQUEID"), {KeyField}, {Value}, ExactOnly, IgnoreCaseOnly,
                        QString());
}

bool RecordExistsWhere(const QString &Table, const QString &KeyField, const QString &Value,
                       const QString &Condition, bool ExactOnly)
{
    if (isBlank(Value))
        return false;
    return existsByKeys(Table, QStringLiteral("SYSUNIQUEID"), {KeyField}, {Value}, ExactOnly, false, Condition);
}

bool RecordExistsByTwoKeys(const QString &Table, const QString &KeyField1, const QString &KeyField2,
                           const QString &Value1, const QString &Value2, bool ExactOnly, const QString &SelectField)
{
    const QString select = isBlank(SelectField) ? QStringLiteral("SYSUNIQUEID") : SelectField.trimmed();
    return existsByKeys(Table, select, {KeyField1, KeyField2}, {Value1, Value2}, ExactOnly, false, QString());
}

bool RecordExistsByThreeKeys(const QString &Table, const QString &Ignored, const QString &KeyField1,
                             const QString &KeyField2, const QString &KeyField3, const QString &Value1,
                             const QString &Value2, const QString &Value3, bool ExactOnly)
{
    Q_UNUSED(Ignored);
    return existsByKeys(Table, QStringLiteral("SYSUNIQUEID"), {KeyField1, KeyField2, KeyField3},
                        {Value1, Value2, Value3}, ExactOnly, false, QString());
}

bool RecordExistsByFourKeys(const QString &Table, const QString &Ignored, const QString &KeyField1,
                            const QString &KeyField2, const QString &KeyField3, const QString &KeyField4,
                            const QString &Value1, const QString &Value2, const QString &Value3,
                            const QString &Value4, bool ExactOnly)
{
    Q_UNUSED(Ignored);
    return existsByKeys(Table, QStringLiteral("SYSUNIQUEID"), {KeyField1, KeyField2, KeyField3, KeyField4},
                        {Value1, Value2, Value3, Value4}, ExactOnly, false, QString());
}

// ------------------------------------------------- parameterised

qint64 CountTableRows(const QString &Table)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select count(SYSUNIQUEID) as cnt from ") + core::checkedIdentifier(Table, "table"),
                core::companyReadTransaction());
    q.execute();
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    q.close();
    return n;
}

qint64 CountRowsByKey(const QString &Table, const QString &KeyField, const QVariant &Value)
{
    if (isBlank(Table))
        return 0;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select count(SYSUNIQUEID) as cnt from ") + core::checkedIdentifier(Table, "table")
                    + QStringLiteral(" where ") + core::checkedIdentifier(KeyField, "key field") + QStringLiteral("=:PAR"),
                core::companyReadTransaction());
    q.setParam(kKeyParams[0], Value);
    q.execute();
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    q.close();
    return n;
}

bool CheckTableRowCount(const QString &Table, const QString &Kind)
{
    return checkByKind(Kind, Table, nullptr, nullptr, nullptr, nullptr);
}

bool CheckRowCountByKey(const QString &Table, const QString &KeyField, const QVariant &Value, const QString &Kind)
{
    if (isBlank(Table))
        return false;
    return checkByKind(Kind, Table, &KeyField, &Value, nullptr, nullptr);
}

bool CheckRowCountByTwoKeys(const QString &Table, const QString &KeyField1, const QVariant &Value1,
                            const QString &SecondKeyClause, const QVariant &Value2, const QString &Kind)
{
    if (isBlank(Table))
        return false;
    return checkByKind(Kind, Table, &KeyField1, &Value1, &SecondKeyClause, &Value2);
}

int CountMatchesByKey(const QString &Table, const QString &KeyField, const QVariant &Value)
{
    if (isBlank(Table))
        return 0;
    return countMatches(countedSelect(2, Table, &KeyField, nullptr), &Value, nullptr);
}

int CountMatchesByTwoKeys(const QString &Table, const QString &KeyField1, const QVariant &Value1,
                          const QString &SecondKeyClause, const QVariant &Value2)
{
    if (isBlank(Table))
        return 0;
    return countMatches(countedSelect(2, Table, &KeyField1, &SecondKeyClause), &Value1, &Value2);
}

bool RecordExistsByFieldList(const QString &Table, const QString &FieldLines, const QString &ValueLines,
                             db::Transaction *Transaction)
{
    if (isBlank(Table))
        return false;
    QString sql = QStringLiteral("select first 1 SYSUNIQUEID from ") + core::checkedIdentifier(Table, "table");
    const QStringList fields = textLines(FieldLines);
    for (int i = 0; i < fields.size(); ++i)
        sql += (i == 0 ? QStringLiteral("\nwhere ") : QStringLiteral("\nand "))
            + core::checkedIdentifier(fields.at(i).trimmed(), "field") + QStringLiteral("=:PAR_") + QString::number(i);
    db::Query q(&core::companyDatabase(), sql, Transaction ? Transaction : core::companyReadTransaction());
    const QStringList values = textLines(ValueLines);
    for (int i = 0; i < values.size(); ++i)
        q.setParam(QStringLiteral("PAR_") + QString::number(i), values.at(i));
    return anyRow(q);
}

} // namespace common
