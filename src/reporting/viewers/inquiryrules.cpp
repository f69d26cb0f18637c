/*
 * Works out decisions of the inquiry window from plain strings, and holds the link field and value
 * that one inquiry hands to another. The two link strings are function-local statics returned by
 * reference, so callers write them in place and InquiryLinkActive reads the same storage. The
 * other functions keep nothing that changes between calls.
 */
#include "reporting/viewers/inquiryrules.h"

#include "common/datasetlayouts.h"
#include "common/valuelists.h"
#include "core/schemaqueries.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

#include <QRegularExpression>

namespace reporting {

QString InquiryKeyField(const QStringList &FieldNames)
{
    return FieldNames.contains(kGridUniqueIndexField) ? kGridUniqueIndexField : kSysUniqueIdField;
}

bool IsInquirySpecialColumn(const QString &FieldName)
{
    return common::IsLayoutSkippedField(FieldName);
}

QString InquiryComponentName(const QString &Prefix, const QString &FieldName, int Index)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The prefix is tested together with the name, so a leading digit in the field passes: "col"
    // with "2ND QTY" gives "col2ND_QTY", while "A%" at index 4 gives "col4".
    const QString name = Prefix + QString(FieldName).replace(QLatin1Char(' '), QLatin1Char('_'));
    return plain.match(name).hasMatch() ? name : Prefix + QString::number(Index);
}

bool InquiryAllowsSearch(const QString &MasterSql, const QString &FieldsClause)
{
    const QString sql = MasterSql.toUpper();
    if (sql.contains(QLatin1String("GROUP BY")) || sql.contains(QLatin1String("CASE WHEN")))
        return false;
    // A master that reads a view does not show the view's grouping in its own text, so the view
    // has to be asked separately.
    const QString table = core::GetFromClauseTable(MasterSql, FieldsClause);
    if (core::IsDatabaseView(table))
        return core::ViewAllowsSearch(table);
    return true;
}

GotoPlacement InquiryGotoPlacement(const QString &ScreenName)
{
    if (!ScreenName.contains(QLatin1Char('=')))
        return {QString(), ScreenName};
    return {common::TextBeforeEquals(ScreenName), common::TextAfterEquals(ScreenName)};
}

bool IsHeaderLink(const QString &LinkedTo)
{
    return LinkedTo.toUpper() == QLatin1String("HEADER");
}

int InquiryLineIndex(const QString &LinkedTo)
{
    const QString linked = LinkedTo.toUpper();
    for (int n = 1; n <= kInquiryLineSlots; ++n)
        if (linked == QStringLiteral("LINES %1").arg(n))
            return n - 1;
    return -1;
}

QList<int> FilledLineSlots(const std::array<db::SqlDataSet *, kInquiryLineSlots> &Slots)
{
    QList<int> filled;
    for (int n = 0; n < kInquiryLineSlots; ++n)
        if (Slots[n])
            filled << n;
    return filled;
}

QString &InquiryLinkField()
{
    static QString field;
    return field;
}

QString &InquiryLinkValue()
{
    static QString value;
    return value;
}

bool InquiryLinkActive()
{
    return !InquiryLinkField().trimmed().isEmpty() && !InquiryLinkValue().trimmed().isEmpty();
}

QString CheckedInquiryLinkField(const QString &Field)
{
    // A column name cannot be bound as a parameter, so its form is checked here. An empty field, a
    // leading digit or a second dot throws.
    static const QRegularExpression column(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*(\\.[A-Za-z][A-Za-z0-9_$]*)?$"));
    const QString field = Field.trimmed();
    if (!column.match(field).hasMatch())
        throw db::UsageError(QStringLiteral("Invalid identifier: ") + field);
    return field;
}

} // namespace reporting
