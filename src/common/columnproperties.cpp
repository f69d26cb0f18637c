/*
 * Picks an editor in a fixed order: the database domain first, then the field's type, then for
 * some types its name. GetColumnPropertiesClass makes that choice, and ReadOnlyCardRowProperties
 * starts from its answer and adjusts it for display. No state is kept between calls.
 */
#include "common/columnproperties.h"

#include "common/currencydisplay.h"

#include <QColor>

namespace common {

namespace {

// Expects the name already upper-cased, since both tests are case-sensitive. The last one matches
// anywhere in the name, so MYDISPLAYCOLOR_3 counts too.
bool isColourFieldName(const QString &name)
{
    static const QStringList names = {
        QStringLiteral("TRACKINGCOLOUR"),  QStringLiteral("STATUSCOLOUR"),     QStringLiteral("CURRENTDUECOLOUR"),
        QStringLiteral("PLANNEDDUECOLOUR"), QStringLiteral("TRACKING COLOUR"), QStringLiteral("ORDER REQ INDICATOR"),
        QStringLiteral("CURRENTSTAGECOLOUR")};
    return names.contains(name) || name.contains(QLatin1String("DISPLAYCOLOR_"));
}

ui::EditorProperties ofKind(ui::EditorKind kind)
{
    ui::EditorProperties p;
    p.kind = kind;
    return p;
}

} // namespace

void SetupColorComboProperties(ui::EditorProperties &Properties)
{
    Properties.kind = ui::EditorKind::ColorCombo;
    Properties.dropDownListOnly = true;
    // Assigned, not appended, so setting up the same properties twice does not double the list.
    Properties.items = QColor::colorNames();
}

ui::EditorProperties GetColumnPropertiesClass(db::FieldType FieldType, const QString &FieldName, const QString &Domain)
{
    const QString name = FieldName.toUpper();
    // Must come before the switch: a SMALLINT on this domain would otherwise reach the integer
    // cases and get a text editor.
    if (Domain.trimmed().compare(QLatin1String("BOOLEAN_INT"), Qt::CaseInsensitive) == 0)
        return ofKind(ui::EditorKind::CheckBox);
    // SUPPLIERCONTRACTNO is a number, not an amount. It falls through to the switch, which gives
    // it Text as a Numeric as well.
    if (IsCurrencyFormat(Domain) && name != QLatin1String("SUPPLIERCONTRACTNO"))
        return ofKind(ui::EditorKind::Currency);
    switch (FieldType) {
    case db::FieldType::Char:
    case db::FieldType::VarChar:
        if (name == QLatin1String("SCRIPTLINK") || name == QLatin1String("HYPERLINK"))
            return ofKind(ui::EditorKind::Hyperlink);
        if (name.contains(QLatin1String("IMAGEPATH_")))
            return ofKind(ui::EditorKind::Image);
        return ofKind(ui::EditorKind::Text);
    case db::FieldType::BlobBinary:
        return ofKind(ui::EditorKind::Image);
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        // Only integer types get the colour combo; a VARCHAR named STATUSCOLOUR stays a text
        // editor.
        if (isColourFieldName(name)) {
            ui::EditorProperties p;
            SetupColorComboProperties(p);
            return p;
        }
        return ofKind(ui::EditorKind::Text);
    case db::FieldType::Boolean:
        return ofKind(ui::EditorKind::CheckBox);
    case db::FieldType::Float:
    case db::FieldType::Double:
        return ofKind(ui::EditorKind::Calc);
    case db::FieldType::Numeric:
        // A Numeric counts as money even when its domain is blank or unknown.
        return ofKind(name == QLatin1String("SUPPLIERCONTRACTNO") ? ui::EditorKind::Text : ui::EditorKind::Currency);
    case db::FieldType::Date:
        return ofKind(ui::EditorKind::Date);
    case db::FieldType::Timestamp:
        // A date editor would drop the time of day the column holds.
        return ofKind(ui::EditorKind::DateTime);
    case db::FieldType::Time:
        return ofKind(ui::EditorKind::Time);
    case db::FieldType::BlobText:
        return ofKind(name.contains(QLatin1String("DBIMAGE_")) ? ui::EditorKind::Image : ui::EditorKind::Memo);
    case db::FieldType::Unknown:
        break;
    }
    return ofKind(ui::EditorKind::Text);
}

ui::EditorProperties ReadOnlyCardRowProperties(db::FieldType FieldType, const QString &FieldName,
                                               const QString &Domain)
{
    ui::EditorProperties p = GetColumnPropertiesClass(FieldType, FieldName, Domain);
    switch (p.kind) {
    case ui::EditorKind::ColorCombo:
        SetupColorComboProperties(p);
        break;
    case ui::EditorKind::Image:
        p.stretchImage = true;
        break;
    case ui::EditorKind::CheckBox:
        p.postImmediately = true;
        break;
    default:
        break;
    }
    // The domain alone is enough here, so SUPPLIERCONTRACTNO on CURRENCY_2DEC becomes Currency
    // although its default editor is Text.
    if (p.kind == ui::EditorKind::Currency || IsCurrencyFormat(Domain)) {
        p.kind = ui::EditorKind::Currency;
        // The blank symbol makes BuildCurrencyFormatMask use the run's own currency string.
        p.displayMask = BuildCurrencyFormatMask(QString(), DisplayDecimals());
    }
    p.readOnly = true;
    return p;
}

} // namespace common
