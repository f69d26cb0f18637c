/*
 * Picks the allocation a new invoice line starts with, from its code type and the batch's default.
 * It touches no data, and text is compared trimmed and without regard to case.
 */
#include "purchasing/invoicelines.h"

namespace purchasing {

InvoiceLineAllocation LineAllocationDefault(const QString &BatchDefaultType, const QString &BatchDefaultReference,
                                     const QString &CodeType)
{
    const QString type = CodeType.trimmed();
    const bool item = type.compare(QLatin1String("Item Code"), Qt::CaseInsensitive) == 0;
    const bool kitset = type.compare(QLatin1String("Kitset Code"), Qt::CaseInsensitive) == 0;
    const bool descriptor = type.compare(QLatin1String("Descriptor Code"), Qt::CaseInsensitive) == 0;
    const QString batchType = BatchDefaultType.trimmed();
    if (batchType.isEmpty() || batchType.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
        if (item)
            return {QStringLiteral("Inventory"), QString()};
        if (descriptor || kitset)
            return {QStringLiteral("Cost Centre"), QString()};
        return {};
    }
    if (kitset)
        return {};
    // With a batch default of "Cost Centre" and "CC10", an item gets "Inventory" without a
    // reference, while a descriptor gets "Cost Centre" and "CC10".
    if (item && batchType.compare(QLatin1String("Cost Centre"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Inventory"), QString()};
    return {batchType, BatchDefaultReference.trimmed()};
}

} // namespace purchasing
