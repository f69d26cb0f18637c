#include "documents/issuetracking.h"

#include "items/itemservices.h"

#include <QHash>
#include <QSet>

namespace documents {

QString MissingTrackingMessage(const BatchTrackingValues &Line)
{
    if (Line.CodeType != QLatin1String("Item Code") || Line.Code.trimmed().isEmpty()
        || !items::IsItemTracked(Line.Code))
        return QString();
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    const QString item = QStringLiteral("Item Code ") + Line.Code;
    if (items::IsItemSerialTracked(Line.Code) && blank(Line.SerialNo))
        return item + QStringLiteral(" requires a Serial No");
    if (items::IsItemBatchTracked(Line.Code) && blank(Line.BatchNo))
        return item + QStringLiteral(" requires a Batch No");
    if (items::IsItemRevisionTracked(Line.Code) && blank(Line.RevisionNo))
        return item + QStringLiteral(" requires a Revision No");
    if (!items::IsGradeUsedForContainers() && items::IsItemGradeTracked(Line.Code) && blank(Line.Grade))
        return item + QStringLiteral(" requires a Grade");
    if (!items::IsColourUsedForContainers() && items::IsItemColourTracked(Line.Code) && blank(Line.Colour))
        return item + QStringLiteral(" requires a Colour");
    if (items::IsItemSizeTracked(Line.Code) && blank(Line.Size))
        return item + QStringLiteral(" requires a Size");
    if (items::IsItemExpiryTracked(Line.Code) && !Line.Expiry.isValid())
        return item + QStringLiteral(" requires an Expiry Date");
    return QString();
}

BatchTrackingValues BatchTrackingOf(const QVariantMap &Row, const char *CodeTypeField, const char *CodeField)
{
    const auto text = [&Row](const char *f) { return Row.value(QLatin1String(f)).toString(); };
    BatchTrackingValues t;
    t.CodeType = CodeTypeField ? text(CodeTypeField) : QStringLiteral("Item Code");
    t.Code = text(CodeField);
    t.SerialNo = text("SERIALNO");
    t.BatchNo = text("BATCHNO");
    t.RevisionNo = text("REVISIONNO");
    t.Grade = text("ITEMGRADE");
    t.Colour = text("ITEMCOLOUR");
    t.Size = text("ITEMSIZE");
    t.Expiry = Row.value(QStringLiteral("EXPIRYDATE")).toDate();
    return t;
}

QString FirstMissingTracking(const QVector<QVariantMap> &Rows, const char *CodeTypeField, const char *CodeField,
                             QVariant *LineId, const std::function<bool(const QVariantMap &)> &Skip)
{
    for (const QVariantMap &row : Rows) {
        if (Skip && Skip(row))
            continue;
        const QString refused = MissingTrackingMessage(BatchTrackingOf(row, CodeTypeField, CodeField));
        if (!refused.isEmpty()) {
            if (LineId)
                *LineId = row.value(QStringLiteral("SYSUNIQUEID"));
            return refused;
        }
    }
    return QString();
}

IssueTrackingFailure CheckIssueRowTracking(const QList<IssueTrackingRow> &Rows, const QString &Verb,
                                           bool CheckZeroRows)
{
    QSet<QString> serials;
    // A batch names the same items many times: each is asked once.
    QHash<QString, bool> tracked;
    const auto isTracked = [&tracked](const QString &code) {
        const QString key = code.toUpper();
        auto it = tracked.constFind(key);
        if (it == tracked.cend())
            it = tracked.insert(key, items::IsItemTracked(code));
        return *it;
    };
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    for (int r = 0; r < Rows.size(); ++r) {
        const IssueTrackingRow &row = Rows[r];
        if (row.CodeType != QLatin1String("Item Code") || (!CheckZeroRows && row.Quantity.isZero())
            || !isTracked(row.LineCode))
            continue;
        const auto refused = [&](const QString &ending) {
            return IssueTrackingFailure{r, QStringLiteral("Item Code ") + row.LineCode + ending};
        };
        // A serial given is checked for its use and stock before the values
        // that come after it; a blank one is the first value missing.
        if (items::IsItemSerialTracked(row.LineCode) && !blank(row.SerialNo)) {
            if (!row.Quantity.isZero()) {
                const QString key = row.LineCode.toUpper() + QLatin1Char('\n') + row.SerialNo.trimmed();
                if (row.Quantity.abs() != db::Decimal(1) || serials.contains(key))
                    return refused(QStringLiteral(" with Serial No ") + row.SerialNo + QStringLiteral(" can be ")
                                   + Verb + QStringLiteral(" only once and with quantity 1"));
                serials.insert(key);
                // A return gives back a serial that is out of stock.
                const db::Decimal onHand =
                    db::Decimal::fromDouble(items::GetSerialInventoryQty(row.LineCode, row.SerialNo));
                if (row.Quantity.isNegative() ? !onHand.isZero() : !(onHand == db::Decimal(1)))
                    return refused(QStringLiteral(" with Serial No ") + row.SerialNo
                                   + QStringLiteral(" is not in stock"));
            } else if (!(db::Decimal::fromDouble(items::GetSerialInventoryQty(row.LineCode, row.SerialNo))
                         == db::Decimal(1))) {
                return refused(QStringLiteral(" with Serial No ") + row.SerialNo + QStringLiteral(" is not in stock"));
            }
        }
        const QString missing = MissingTrackingMessage(
            {row.CodeType, row.LineCode, row.SerialNo, row.BatchNo, row.RevisionNo, row.ItemGrade, row.ItemColour,
             row.ItemSize, row.ExpiryDate});
        if (!missing.isEmpty())
            return IssueTrackingFailure{r, missing};
    }
    return {};
}

} // namespace documents
