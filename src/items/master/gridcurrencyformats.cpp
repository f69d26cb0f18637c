#include "items/itemservices.h"

#include "common/currencydisplay.h"
#include "core/dbroutines.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>

namespace items {

void SetGridCurrencyFormats(ui::TGridView *View, int, int)
{
    auto *ds = View ? qobject_cast<db::SqlDataSet *>(View->dataSet()) : nullptr;
    if (!ds || !ds->isActive())
        return;
    ds->loadFieldDomains();
    const int decimals = common::NumberOfDecimalPlaces();
    const bool byRow = ds->findField(QStringLiteral("CURRENCYCODE")) != nullptr;
    const QPointer<db::SqlDataSet> rows(ds);
    for (ui::TGridColumn *c : View->columns()) {
        db::Field *f = c->calculatedValue ? nullptr : ds->findField(c->fieldName());
        if (!f || !common::IsCurrencyFormat(f->def().domain))
            continue;
        c->properties.kind = ui::EditorKind::Currency;
        c->properties.displayMask = common::BuildCurrencyFormatMask(QString(), decimals);
        if (byRow)
            c->cellStyle = [rows, decimals](int row, ui::TGridColumn::CellStyle &style) {
                if (rows)
                    style.displayMask = common::BuildCurrencyFormatMask(
                        core::GetCurrencySymbol(rows->valueAt(row, QStringLiteral("CURRENCYCODE")).toString()), decimals);
            };
    }
    View->columnsChanged();
}

} // namespace items
