#include "documents/issuetracking.h"

#include "items/itemservices.h"

#include <QHash>
#include <QSet>

namespace documents {

IssueTrackingFailure CheckIssueRowTracking(const QList<IssueTrackingRow> &Rows, const QString &Verb,
                                           bool CheckZeroRows)
{
    const bool gradeForContainers = items::IsGradeUsedForContainers();
    const bool colourForContainers = items::IsColourUsedForContainers();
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
        if (items::IsItemSerialTracked(row.LineCode)) {
            if (blank(row.SerialNo))
                return refused(QStringLiteral(" requires a Serial No"));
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
        if (items::IsItemBatchTracked(row.LineCode) && blank(row.BatchNo))
            return refused(QStringLiteral(" requires a Batch No"));
        if (items::IsItemRevisionTracked(row.LineCode) && blank(row.RevisionNo))
            return refused(QStringLiteral(" requires a Revision No"));
        if (!gradeForContainers && items::IsItemGradeTracked(row.LineCode) && blank(row.ItemGrade))
            return refused(QStringLiteral(" requires a Grade"));
        if (!colourForContainers && items::IsItemColourTracked(row.LineCode) && blank(row.ItemColour))
            return refused(QStringLiteral(" requires a Colour"));
        if (items::IsItemSizeTracked(row.LineCode) && blank(row.ItemSize))
            return refused(QStringLiteral(" requires a Size"));
        if (items::IsItemExpiryTracked(row.LineCode) && !row.ExpiryDate.isValid())
            return refused(QStringLiteral(" requires an Expiry Date"));
    }
    return {};
}

} // namespace documents
