#include "items/itemservices.h"

#include "common/currencydisplay.h"
#include "common/listgrid.h"
#include "core/dbroutines.h"
#include "items/pricing/pricereads.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

#include <QPointer>

namespace items {

namespace {

// The field of the row's currency: CURRENCYCODE, else CURRENCY.
template <class FindBound>
QString currencyFieldOf(FindBound bound)
{
    for (const QString &name : {QStringLiteral("CURRENCYCODE"), QStringLiteral("CURRENCY")})
        if (bound(name))
            return name;
    return QString();
}

// The field is an amount: by its type (fixed-point numbers) when asked,
// and by its database domain.
bool isAmountField(const db::Field &f, bool ByFieldType)
{
    return (ByFieldType && f.type() == db::FieldType::Numeric) || common::IsCurrencyFormat(f.def().domain);
}

QString maskForCurrency(const QString &CurrencyCode, const QString &Domain)
{
    const QString symbol = common::IsLocalCurrencyFormat(Domain) ? QString() : core::GetCurrencySymbol(CurrencyCode);
    return common::BuildCurrencyFormatMask(symbol, common::NumberOfDecimalPlaces());
}

} // namespace

QString CurrencyColumnGetDisplayText(ui::TGridColumn *Column, int Row, const QString &CurrencyField)
{
    db::DataSet *ds = Column && Column->view() ? Column->view()->dataSet() : nullptr;
    if (!ds)
        return QString();
    db::Field *f = ds->findField(Column->fieldName());
    const QString mask = maskForCurrency(ds->valueAt(Row, CurrencyField).toString(), f ? f->def().domain : QString());
    const QVariant v = ds->valueAt(Row, Column->fieldName());
    return v.isValid() ? ui::formatWithMask(pricing::decimalOf(v), mask) : QString();
}

void SetGridCurrencyFormats(ui::TGridView *View, bool ByFieldType, bool Refresh)
{
    db::DataSet *ds = View ? View->dataSet() : nullptr;
    if (!ds)
        return;
    const QString currencyField =
        currencyFieldOf([View](const QString &name) { return View->columnByFieldName(name) != nullptr; });
    if (currencyField.isEmpty())
        return;
    auto *sql = qobject_cast<db::SqlDataSet *>(ds);
    if (sql && sql->isActive())
        sql->loadFieldDomains();
    const QPointer<db::DataSet> rows(ds);
    for (ui::TGridColumn *c : View->columns()) {
        db::Field *f = c->calculatedValue ? nullptr : ds->findField(c->fieldName());
        if (!f || !isAmountField(*f, ByFieldType))
            continue;
        c->properties.kind = ui::EditorKind::Currency;
        c->properties.displayMask = maskForCurrency(QString(), f->def().domain);
        const QString domain = f->def().domain;
        c->cellStyle = [rows, currencyField, domain](int row, ui::TGridColumn::CellStyle &style) {
            if (rows)
                style.displayMask = maskForCurrency(rows->valueAt(row, currencyField).toString(), domain);
        };
    }
    View->columnsChanged();
    if (Refresh) {
        View->dataModel()->setDataSet(ds);
        common::FocusFirstGridItem(View->grid());
    }
}

QString VGCurrencyRowGetDisplayText(ui::TDBVerticalGrid *Grid, ui::TVerticalGridRow *Row, const QString &CurrencyField)
{
    db::DataSet *ds = Grid && Row ? Grid->dataSet() : nullptr;
    if (!ds || !ds->isActive())
        return QString();
    db::Field *f = ds->findField(Row->fieldName());
    db::Field *currency = ds->findField(CurrencyField);
    if (!f || f->isNull())
        return QString();
    return ui::formatWithMask(pricing::decimalOf(f->value()),
                              maskForCurrency(currency ? currency->asString() : QString(), f->def().domain));
}

ui::TVerticalGridRow *FindVerticalGridRow(ui::TDBVerticalGrid *Grid, const QString &FieldName)
{
    if (!Grid)
        return nullptr;
    for (ui::TVerticalGridRow *r : Grid->rows())
        if (r->fieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return r;
    return nullptr;
}

void FocusFirstEditableRow(ui::TDBVerticalGrid *Grid)
{
    if (!Grid)
        return;
    const QList<ui::TVerticalGridRow *> &rows = Grid->rows();
    for (int i = 0; i < rows.size(); ++i) {
        ui::TVerticalGridRow *r = rows.at(i);
        if (r->isVisible() && !r->readOnly && !r->properties.readOnly) {
            Grid->setFocus();
            Grid->setCurrentIndex(Grid->model()->index(i, 0));
            return;
        }
    }
}

void SetVerticalGridCurrencyFormats(ui::TDBVerticalGrid *Grid, bool ByFieldType, bool)
{
    db::DataSet *ds = Grid ? Grid->dataSet() : nullptr;
    if (!ds)
        return;
    const QString currencyField =
        currencyFieldOf([Grid](const QString &name) { return FindVerticalGridRow(Grid, name) != nullptr; });
    if (currencyField.isEmpty())
        return;
    if (auto *sql = qobject_cast<db::SqlDataSet *>(ds); sql && sql->isActive())
        sql->loadFieldDomains();
    const QPointer<db::DataSet> record(ds);
    for (ui::TVerticalGridRow *r : Grid->rows()) {
        db::Field *f = ds->findField(r->fieldName());
        if (!f || !isAmountField(*f, ByFieldType))
            continue;
        r->properties.kind = ui::EditorKind::Currency;
        const QString domain = f->def().domain;
        r->recordDisplayMask = [record, currencyField, domain] {
            db::Field *currency = record && record->isActive() ? record->findField(currencyField) : nullptr;
            return maskForCurrency(currency ? currency->asString() : QString(), domain);
        };
    }
    Grid->viewport()->update();
}

} // namespace items
