/*
 * Decides which edits, columns and rows show money and gives them display masks built from the
 * run's format settings. Two ways lead through it: one symbol for a whole screen or grid
 * (SetCurrencyDisplayFormats, SetCurrencyDecimalPlaces), or a symbol per record taken from a
 * currency field (SetGridCurrencyFormats, SetVerticalGridCurrencyFormats). Both end in
 * BuildCurrencyFormatMask. The company's decimals are cached in one static object, and field
 * domains must be loaded before an amount can be recognised by its domain.
 */
#include "common/currencydisplay.h"

#include "platform/db/decimal.h"

#include "common/listgrid.h"
#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

#include <QPointer>

#include <QSet>

#include <cmath>

namespace common {

namespace {

// display sets the decimals of the screen-wide masks; places sets those an editor keeps and those
// of the masks by row currency.
struct Decimals {
    bool loaded = false;
    int display = 2;
    int places = 2;
};

Decimals &decimals()
{
    static Decimals d;
    return d;
}

// The fallback covers a missing module, a setup table that is absent or closed, a missing column
// and a null value.
int setupInteger(const char *column, int fallback)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->SetupInformation || !dm->SetupInformation->isActive())
        return fallback;
    db::Field *f = dm->SetupInformation->findField(QString::fromLatin1(column));
    return f && !f->isNull() ? f->asInt() : fallback;
}

// The database domain of the field an edit or a column shows, when its
// dataset is on the company database; empty otherwise.
QString domainOf(db::DataSet *dataSet, const QString &fieldName)
{
    // The cast gives null for a missing dataset and for one that is not an SQL dataset, so both
    // end with an empty domain.
    auto *sql = qobject_cast<db::SqlDataSet *>(dataSet);
    if (!sql || !sql->isActive())
        return QString();
    // Needed before def().domain is read below.
    sql->loadFieldDomains();
    db::Field *f = sql->findField(fieldName);
    return f ? f->def().domain : QString();
}

// An edit that shows money: bound to a field of a currency domain, or
// marked as one by the screen (an unbound amount).
bool isMoneyEdit(ui::TDBEdit *edit, QString *domain = nullptr)
{
    // While the dataset is closed the domain is empty and only the currencyEdit property can make
    // this true, which is why SetCurrencyDecimalPlaces waits for the opening.
    const QString d = domainOf(edit->dataLink().dataSet(), edit->dataLink().dataField());
    if (domain)
        *domain = d;
    return IsCurrencyFormat(d) || edit->property("currencyEdit").toBool();
}

void showAgain(ui::TDBEdit *edit)
{
    edit->dataLink().show();
}

QSet<QString> nameSet(const QString &commaList)
{
    QSet<QString> names;
    for (const QString &n : commaList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names.insert(n.trimmed().toUpper());
    return names;
}

bool named(const QSet<QString> &names, const QString &name)
{
    // A list such as "A, ,B" puts an empty name into the set, because the blank is trimmed only
    // after the split. The first test keeps unnamed components from matching it.
    return !name.isEmpty() && names.contains(name.toUpper());
}

} // namespace

// The local currency domains count as currency too; callers that must leave them alone ask
// IsLocalCurrencyFormat as well.
bool IsCurrencyFormat(const QString &DomainName)
{
    // Asked for every money editor each time its dataset opens: compared
    // in place, without copies of the name.
    const QStringView d = QStringView(DomainName).trimmed();
    return d.compare(u"CURRENCY_2DEC", Qt::CaseInsensitive) == 0 || d.compare(u"CURRENCY_4DEC", Qt::CaseInsensitive) == 0
        || d.compare(u"CURRENCY_10DEC", Qt::CaseInsensitive) == 0 || IsLocalCurrencyFormat(DomainName);
}

bool IsLocalCurrencyFormat(const QString &DomainName)
{
    const QStringView d = QStringView(DomainName).trimmed();
    return d.compare(u"LOCALCURRENCY_2DEC", Qt::CaseInsensitive) == 0
        || d.compare(u"LOCALCURRENCY_4DEC", Qt::CaseInsensitive) == 0;
}

// Reads the setup at each call, whereas the two getters below call it only once. After the setup
// changes it must be called again, or the cached values stay.
void LoadDisplayDecimals()
{
    Decimals &d = decimals();
    d.display = setupInteger("DISPLAYDECIMALS", 2);
    const int places = setupInteger("NOOFDECIMALPLACES", 2);
    // Outside 0 to 6 the default is used, not the nearest bound: 8 becomes 2.
    d.places = places < 0 || places > 6 ? 2 : places;
    d.loaded = true;
}

int DisplayDecimals()
{
    if (!decimals().loaded)
        LoadDisplayDecimals();
    return decimals().display;
}

int NumberOfDecimalPlaces()
{
    if (!decimals().loaded)
        LoadDisplayDecimals();
    return decimals().places;
}

// -1 stands for the company's setting; 3 gives "000", and 0 gives an empty string.
QString ZeroDecimals(int Count)
{
    const int n = Count == -1 ? NumberOfDecimalPlaces() : Count;
    return n > 0 ? QString(n, QLatin1Char('0')) : QString();
}

// Builds "positive;negative". With symbol $, separators "," and ".", and 2 decimals, N is ",0.00";
// currencyFormat 0 and negCurrencyFormat 1 both take the default branches and give
// "$,0.00;-$,0.00". With negCurrencyFormat 0 the second part is "($,0.00)".
QString BuildCurrencyFormatMask(const QString &Symbol, int Decimals)
{
    const core::FormatSettings &f = core::run().RunFormatSettings;
    // A blank symbol means the run's currency string; any other is used untrimmed.
    const QString S = Symbol.trimmed().isEmpty() ? f.currencyString : Symbol;
    // maskFor searches for the part from "0" to the last decimal, so a change to this layout must
    // be made there too.
    const QString N = QString(f.thousandSeparator) + QLatin1Char('0') + QString(f.decimalSeparator) + ZeroDecimals(Decimals);
    QString positive;
    switch (f.currencyFormat) {
    case 1: positive = N + S; break;
    case 2: positive = S + QLatin1Char(' ') + N; break;
    case 3: positive = N + QLatin1Char(' ') + S; break;
    default: positive = S + N; break;
    }
    QString negative;
    switch (f.negCurrencyFormat) {
    case 0: negative = QLatin1Char('(') + S + N + QLatin1Char(')'); break;
    case 2: negative = S + QLatin1Char('-') + N; break;
    case 3: negative = S + N + QLatin1Char('-'); break;
    case 4: negative = QLatin1Char('(') + N + S + QLatin1Char(')'); break;
    case 5: negative = QLatin1Char('-') + N + S; break;
    case 6: negative = N + QLatin1Char('-') + S; break;
    case 7: negative = N + S + QLatin1Char('-'); break;
    case 8: negative = QLatin1Char('-') + N + QLatin1Char(' ') + S; break;
    case 9: negative = QLatin1Char('-') + S + QLatin1Char(' ') + N; break;
    case 10: negative = N + QLatin1Char(' ') + S + QLatin1Char('-'); break;
    case 11: negative = S + QLatin1Char(' ') + N + QLatin1Char('-'); break;
    case 12: negative = S + QStringLiteral(" -") + N; break;
    case 13: negative = N + QStringLiteral("- ") + S; break;
    case 14: negative = QLatin1Char('(') + S + QLatin1Char(' ') + N + QLatin1Char(')'); break;
    case 15: negative = QLatin1Char('(') + N + QLatin1Char(' ') + S + QLatin1Char(')'); break;
    default: negative = QLatin1Char('-') + S + N; break;
    }
    return positive + QLatin1Char(';') + negative;
}

namespace {

const char *const kStoredDecimals = "unitAmountDecimals";
// The symbol the screen's money formats last gave a unit-amount edit.
const char *const kUnitAmountSymbol = "unitAmountSymbol";

// The decimals a unit-amount edit keeps beyond the display decimals (0 for
// every other edit).
int storedDecimalsOf(const ui::TDBEdit *edit)
{
    // An edit without the property gives an invalid variant, which converts to 0.
    return edit->property(kStoredDecimals).toInt();
}

// Symbol's mask for the edit: a unit-amount edit's decimal places past the
// display decimals marked "#", shown only where the value has them.
QString maskFor(const ui::TDBEdit *edit, const QString &Symbol)
{
    const int places = DisplayDecimals();
    const int stored = storedDecimalsOf(edit);
    QString mask = BuildCurrencyFormatMask(Symbol, places);
    if (stored <= places)
        return mask;
    const core::FormatSettings &f = core::run().RunFormatSettings;
    const QString number = QLatin1Char('0') + QString(f.decimalSeparator) + ZeroDecimals(places);
    // replace changes every occurrence, so both halves of the mask are widened. With 2 display
    // decimals and 4 stored, "$,0.00;-$,0.00" becomes "$,0.00##;-$,0.00##".
    return mask.replace(number, number + QString(stored - places, QLatin1Char('#')));
}

} // namespace

void ShowUnitAmountAsStored(ui::TDBEdit *Edit, int Decimals)
{
    if (!Edit)
        return;
    Edit->setProperty(kStoredDecimals, Decimals);
    // Reads decimals and symbol from the edit's properties each time it runs, so a reopened
    // dataset shows the symbol set last and not the one known when this was connected.
    const auto apply = [Edit] {
        Edit->decimals = storedDecimalsOf(Edit);
        Edit->displayMask = maskFor(Edit, Edit->property(kUnitAmountSymbol).toString());
        showAgain(Edit);
    };
    // After the builder's own format for money, each time the rows open.
    if (db::DataSet *ds = Edit->dataLink().dataSet())
        QObject::connect(ds, &db::DataSet::opened, Edit, apply);
    // Also run now, for an edit that has no dataset or whose dataset is already open.
    apply();
}

// A grid view has its currency columns changed; for any other widget the money edits below it are
// searched. Fields on a local currency domain keep their mask in both cases, since Symbol may be a
// foreign one.
void SetCurrencyDisplayFormats(QWidget *Target, const QString &Symbol, QWidget *Sheet)
{
    if (!Target)
        return;
    const QString mask = BuildCurrencyFormatMask(Symbol, DisplayDecimals());
    if (ui::TGridView *view = ui::asGridView(Target)) {
        for (ui::TGridColumn *c : view->columns())
            if (c->properties.kind == ui::EditorKind::Currency
                && !IsLocalCurrencyFormat(domainOf(view->dataSet(), c->fieldName())))
                c->properties.displayMask = mask;
        view->columnsChanged();
        return;
    }
    for (ui::TDBEdit *edit : Target->findChildren<ui::TDBEdit *>()) {
        // Compares classes, not widgets: the edit's direct parent must be of exactly the same
        // class as Sheet.
        if (Sheet && (!edit->parentWidget() || edit->parentWidget()->metaObject() != Sheet->metaObject()))
            continue;
        QString domain;
        if (!isMoneyEdit(edit, &domain) || IsLocalCurrencyFormat(domain))
            continue;
        // A unit-amount edit also remembers the symbol, because ShowUnitAmountAsStored rebuilds
        // its mask at each opening.
        if (storedDecimalsOf(edit) > 0) {
            edit->setProperty(kUnitAmountSymbol, Symbol);
            edit->displayMask = maskFor(edit, Symbol);
        } else {
            edit->displayMask = mask;
        }
        showAgain(edit);
    }
}

// Sets both the decimals an editor keeps and its mask, for all currency columns and money edits
// under Component. ExceptNames is matched without regard to case against column, view and edit
// names; naming a view leaves out all its columns.
void SetCurrencyDecimalPlaces(QObject *Component, const QString &CurrencyCode, const QString &ExceptNames,
                              int Decimals)
{
    if (!Component)
        return;
    const int places = Decimals == -1 ? NumberOfDecimalPlaces() : Decimals;
    const QString symbol = core::GetFieldValueByKey(QStringLiteral("CURRENCYCODES"), QStringLiteral("CURRENCYSYMBOL"),
                                                    CurrencyCode, QStringLiteral("CURRENCYCODE"));
    const QString mask = BuildCurrencyFormatMask(symbol, DisplayDecimals());
    const QSet<QString> except = nameSet(ExceptNames);
    // Collected first so that each view is told once, however many of its columns changed.
    QSet<ui::TGridView *> changed;
    for (ui::TGridColumn *c : Component->findChildren<ui::TGridColumn *>()) {
        if (c->properties.kind != ui::EditorKind::Currency || named(except, c->objectName())
            || named(except, c->view()->name()))
            continue;
        c->properties.decimals = places;
        c->properties.displayMask = mask;
        changed.insert(c->view());
    }
    for (ui::TGridView *view : std::as_const(changed))
        view->columnsChanged();
    for (ui::TDBEdit *edit : Component->findChildren<ui::TDBEdit *>()) {
        // A tag of -1 takes an edit out of this formatting.
        if (edit->tag() == -1 || named(except, edit->objectName()))
            continue;
        // Captures by value, because it may run long after this function has returned.
        const auto apply = [edit, places, mask, symbol] {
            if (!isMoneyEdit(edit))
                return;
            if (const int stored = storedDecimalsOf(edit); stored > 0) {
                // With 2 places and 4 stored decimals the edit keeps 4, so a unit amount is not
                // cut to the currency's places.
                edit->decimals = qMax(places, stored);
                edit->setProperty(kUnitAmountSymbol, symbol);
                edit->displayMask = maskFor(edit, symbol);
            } else {
                edit->decimals = places;
                edit->displayMask = mask;
            }
            showAgain(edit);
        };
        // A screen is prepared before its datasets open; which of its edits
        // show money is known once their dataset has its fields.
        db::DataSet *ds = edit->dataLink().dataSet();
        // Only a closed SQL dataset is worth waiting for, as no other kind yields domains. The
        // connection ends after the first opening, so later ones do not apply these values again.
        if (ds && !ds->isActive() && qobject_cast<db::SqlDataSet *>(ds))
            QObject::connect(ds, &db::DataSet::opened, edit, apply, Qt::SingleShotConnection);
        else
            apply();
    }
}

void SetFooterSumFormat(ui::TGridView *View)
{
    if (!View)
        return;
    // Only sum footers are changed; counts and other summaries keep their format.
    for (ui::TGridColumn *c : View->columns())
        if (c->footerKind() == ui::SummaryKind::Sum)
            c->footerFormat = QStringLiteral("#,##0.0000;-#,##0.0000");
    View->columnsChanged();
}

// Decimals is held between 0 and the largest scale of db::Decimal, so a negative count rounds to
// whole numbers.
double RoundToDecimals(int Decimals, double Value)
{
    // Exactly, on the decimal the double stands for, plus the ten-millionth
    // that takes a value held just below a half up: 2.675 is 2.68.
    return db::roundLineAmount(db::Decimal::fromDouble(Value), qBound(0, Decimals, db::Decimal::kMaxScale)).toDouble();
}

// --- amounts in the currency of their row

namespace {

// The field of the row's currency: CURRENCYCODE, else CURRENCY.
template <class FindBound>
QString currencyFieldOf(FindBound bound)
{
    // The order is the preference when both are bound. The predicate lets grid columns and
    // vertical rows share this; an empty result makes the callers leave everything unformatted.
    for (const QString &name : {QStringLiteral("CURRENCYCODE"), QStringLiteral("CURRENCY")})
        if (bound(name))
            return name;
    return QString();
}

// The field is an amount: by its type (fixed-point numbers) when asked,
// and by its database domain.
bool isAmountField(const db::Field &f, bool ByFieldType)
{
    // Without ByFieldType a Numeric outside the currency domains is not an amount.
    return (ByFieldType && f.type() == db::FieldType::Numeric) || IsCurrencyFormat(f.def().domain);
}

QString maskForCurrency(const QString &CurrencyCode, const QString &Domain)
{
    // An amount on a local currency domain ignores the row's code: the empty symbol becomes the
    // run's currency string.
    const QString symbol = IsLocalCurrencyFormat(Domain) ? QString() : core::GetCurrencySymbol(CurrencyCode);
    return BuildCurrencyFormatMask(symbol, NumberOfDecimalPlaces());
}

ui::TVerticalGridRow *rowOfField(ui::TDBVerticalGrid *Grid, const QString &FieldName)
{
    for (ui::TVerticalGridRow *r : Grid->rows())
        if (r->fieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return r;
    return nullptr;
}

} // namespace

// Turns any field value into a decimal. Missing and null values count as 0, and a Decimal passes
// through unchanged.
db::Decimal AmountOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Integers skip the double, which could not hold every value above 2^53 exactly.
        return db::Decimal(value.toLongLong());
    default: {
        const double d = value.toDouble();
        // Text that is no number converts to 0, and infinities and NaN are replaced by 0.
        return std::isfinite(d) ? db::Decimal::fromDouble(d) : db::Decimal(0);
    }
    }
}

QString CurrencyColumnGetDisplayText(ui::TGridColumn *Column, int Row, const QString &CurrencyField)
{
    db::DataSet *ds = Column && Column->view() ? Column->view()->dataSet() : nullptr;
    if (!ds)
        return QString();
    db::Field *f = ds->findField(Column->fieldName());
    // The code is read from the asked row, not the current record, so rows of different currencies
    // each get their own symbol.
    const QString mask = maskForCurrency(ds->valueAt(Row, CurrencyField).toString(), f ? f->def().domain : QString());
    const QVariant v = ds->valueAt(Row, Column->fieldName());
    return v.isValid() ? ui::formatWithMask(AmountOf(v), mask) : QString();
}

// Marks the amount columns as currency and gives each a cellStyle callback that works out the mask
// row by row. It needs a column bound to the currency field; without one the view is left
// untouched.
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
    // Loaded ahead of the loop, as isAmountField and the masks read the domain.
    if (sql && sql->isActive())
        sql->loadFieldDomains();
    const QPointer<db::DataSet> rows(ds);
    for (ui::TGridColumn *c : View->columns()) {
        // Calculated columns are passed over, even if their name matches a field.
        db::Field *f = c->calculatedValue ? nullptr : ds->findField(c->fieldName());
        if (!f || !isAmountField(*f, ByFieldType))
            continue;
        c->properties.kind = ui::EditorKind::Currency;
        c->properties.displayMask = maskForCurrency(QString(), f->def().domain);
        const QString domain = f->def().domain;
        // Holds a guarded dataset pointer and copies of the names, so it never refers to the field
        // object and does nothing once the dataset is gone.
        c->cellStyle = [rows, currencyField, domain](int row, ui::TGridColumn::CellStyle &style) {
            if (rows)
                style.displayMask = maskForCurrency(rows->valueAt(row, currencyField).toString(), domain);
        };
    }
    View->columnsChanged();
    if (Refresh) {
        View->dataModel()->setDataSet(ds);
        FocusFirstGridItem(View->grid());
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
    // Without a currency field the code is empty, and the amount is still shown.
    return ui::formatWithMask(AmountOf(f->value()),
                              maskForCurrency(currency ? currency->asString() : QString(), f->def().domain));
}

// Does for the rows of a record what SetGridCurrencyFormats does for columns. There is no row
// index here: the callback reads the currency of the dataset's current record whenever the mask is
// asked for.
void SetVerticalGridCurrencyFormats(ui::TDBVerticalGrid *Grid, bool ByFieldType, bool)
{
    db::DataSet *ds = Grid ? Grid->dataSet() : nullptr;
    if (!ds)
        return;
    const QString currencyField =
        currencyFieldOf([Grid](const QString &name) { return rowOfField(Grid, name) != nullptr; });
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
            // The dataset may have been closed or destroyed since; the mask is then built for an
            // empty code.
            db::Field *currency = record && record->isActive() ? record->findField(currencyField) : nullptr;
            return maskForCurrency(currency ? currency->asString() : QString(), domain);
        };
    }
    // Repaints so that the new masks show at once.
    Grid->viewport()->update();
}

} // namespace common
