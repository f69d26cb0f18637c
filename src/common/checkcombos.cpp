#include "common/checkcombos.h"

#include "common/itemhost.h"
#include "common/valuelists.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

namespace common {

namespace {

// The container-tracking list stands in for a colour or grade column.
constexpr int kContainerTrackingList = 1260;

bool isCommaList(int Number)
{
    return Number >= 4001 && Number <= 4019;
}

} // namespace

void CheckComboPropertiesInitPopup(bool Grid, ui::TCheckComboBox &Combo)
{
    ui::TGridView *view = ui::asGridView(Combo.grid());
    ui::TGridColumn *column = view ? view->column(Combo.cell().column()) : nullptr;
    if (!column) {
        if (Grid) {
            Combo.setCheckItems({});
            core::ShowMessageDialog(QStringLiteral("This repositry is only for grid columns"), core::MsgKind::Error,
                                    ui::BtnOK);
        }
        return;
    }
    const int number = IsContainerTrackingColumn(column->tag()) ? kContainerTrackingList : column->tag();
    const QString values = GetListValuesByNumber(number);
    Combo.setCheckItems(isCommaList(number) ? core::ParseCommaText(values)
                                            : values.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
}

QString CheckComboPropertiesStatesToEditValue(bool Grid, const ui::TCheckComboBox &Combo)
{
    QStringList ticked;
    for (int i = 0; i < Combo.count(); ++i) {
        if (!Combo.isItemChecked(i))
            continue;
        const QString caption = Combo.itemText(i);
        ticked << (Grid || caption.contains(QLatin1Char(' ')) ? QLatin1Char('"') + caption + QLatin1Char('"') : caption);
    }
    return ticked.join(QLatin1Char(','));
}

void CheckComboPropertiesEditValueToStates(ui::TCheckComboBox &Combo, const QVariant &Value)
{
    const QStringList wanted = Value.isNull() || !Value.isValid() ? QStringList() : core::ParseCommaText(Value.toString());
    for (int i = 0; i < Combo.count(); ++i)
        Combo.setItemChecked(i, wanted.contains(Combo.itemText(i)));
}

void GridCheckComboPropertiesInitPopup(ui::TCheckComboBox &Combo)
{
    CheckComboPropertiesInitPopup(true, Combo);
}

void StdCheckComboPropertiesInitPopup(ui::TCheckComboBox &Combo)
{
    CheckComboPropertiesInitPopup(false, Combo);
}

QString GridCheckComboPropertiesStatesToEditValue(const ui::TCheckComboBox &Combo)
{
    return CheckComboPropertiesStatesToEditValue(true, Combo);
}

QString StdCheckComboPropertiesStatesToEditValue(const ui::TCheckComboBox &Combo)
{
    return CheckComboPropertiesStatesToEditValue(false, Combo);
}

void GridCheckComboPropertiesEditValueToStates(ui::TCheckComboBox &Combo, const QVariant &Value)
{
    CheckComboPropertiesEditValueToStates(Combo, Value);
}

void StdCheckComboPropertiesEditValueToStates(ui::TCheckComboBox &Combo, const QVariant &Value)
{
    CheckComboPropertiesEditValueToStates(Combo, Value);
}

} // namespace common
