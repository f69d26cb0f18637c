/*
 * Finds what a matrix cell stands for and numbers the values of a dimension. The cell's kind, code
 * and unit come from one read through common::ReadFirstRow, and an item code is then passed on to
 * its superseding item if it has one. The numbering is a separate read, and the two share no
 * state.
 */
#include "items/itemservices.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "platform/db/values.h"

namespace items {

bool GetMatrixCellCode(const QString &MatrixStyle, const QString &XValue, const QString &YValue,
                       const QString &ZValue, bool UseZ, QString &CodeType, QString &LineCode, QString &LineUnit)
{
    static const QString kCell = QStringLiteral(
        "select first 1 CODETYPE, LINECODE, LINEUNIT from MATRIXDIMENSIONS "
        "where MATRIXSTYLE = :STYLE and MATRIXDIMENSIONX = :X and MATRIXDIMENSIONY = :Y");
    static const QString kCellWithZ = kCell + QStringLiteral(" and MATRIXDIMENSIONZ = :Z");
    QVariantMap params{{QStringLiteral("STYLE"), MatrixStyle}, {QStringLiteral("X"), XValue},
                       {QStringLiteral("Y"), YValue}};
    if (UseZ)
        params.insert(QStringLiteral("Z"), ZValue);
    const common::FirstRow row = common::ReadFirstRow(UseZ ? kCellWithZ : kCell, params);
    // On a miss the three outputs keep whatever the caller had in them.
    if (!row.Found)
        return false;
    CodeType = db::variantText(row.value(QStringLiteral("CODETYPE")));
    LineCode = db::variantText(row.value(QStringLiteral("LINECODE")));
    LineUnit = db::variantText(row.value(QStringLiteral("LINEUNIT")));
    // The unit is read again from ITEMMASTER because the cell's LINEUNIT was stored with the code
    // being replaced.
    if (CodeType == QLatin1String("Item Code")) {
        QString superseding;
        GetSupersedingItem(LineCode, false, superseding, db::Decimal());
        if (!superseding.trimmed().isEmpty() && superseding != LineCode) {
            LineCode = superseding;
            LineUnit = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMUNIT"), superseding,
                                                QStringLiteral("ITEMCODE"));
        }
    }
    return true;
}

int GetNextMatrixDimensionSequence(const QString &DimensionCode)
{
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select max(DIMENSIONSEQUENCE) as LARGEST from MATRIXDIMVALUES where MATRIXDIMCODE = :CODE"),
        {{QStringLiteral("CODE"), DimensionCode}});
    // With no rows max() is null and toInt() gives 0, so the first value gets 10; a largest of 30
    // gives 40.
    return row.value(QStringLiteral("LARGEST")).toInt() + 10;
}

} // namespace items
