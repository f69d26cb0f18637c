#include "common/quantitytext.h"

#include "platform/db/decimal.h"
#include "platform/db/values.h"

namespace common {

QString QuantityText(const QVariant &Quantity, int Decimals)
{
    if (db::isNullValue(Quantity))
        return QStringLiteral("0");
    db::Decimal value;
    if (Quantity.metaType() == QMetaType::fromType<db::Decimal>()) {
        value = Quantity.value<db::Decimal>();
    } else if (Quantity.metaType().id() == QMetaType::Double || Quantity.metaType().id() == QMetaType::Float) {
        value = db::Decimal::fromDouble(Quantity.toDouble(), Decimals);
    } else {
        const QString text = Quantity.toString().trimmed();
        if (text.isEmpty())
            return QStringLiteral("0");
        if (!db::Decimal::fromString(text, &value)) {
            // A text in the double's own notation ("1e-05") is read as one.
            bool isNumber = false;
            const double d = text.toDouble(&isNumber);
            if (!isNumber)
                return text;
            value = db::Decimal::fromDouble(d, Decimals);
        }
    }
    if (value.scale() > Decimals)
        value = value.rounded(Decimals);
    return value.normalized().toString();
}

} // namespace common
