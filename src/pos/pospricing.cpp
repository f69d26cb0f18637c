#include "pos/pospricing.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "documents/document.h"
#include "documents/ordersettings.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QVariantList>

namespace pos {

namespace {

using items::pricing::product;
using items::pricing::quotient;

const QString kPricedItemCode = QStringLiteral("Item Code");

db::Money pricingDecimal(const QVariant &Value)
{
    return documents::decimalValue(Value);
}

QVariant pricingHeaderValue(const db::DataSet &Header, const char *Column)
{
    return Header.valueAt(Header.recNo(), QLatin1String(Column));
}

db::Money hundredPercent()
{
    return db::Money(100);
}

// TAXRATE of the tax code as the table holds it; 0 when there is none.
db::Decimal pricingTaxRate(const QString &TaxCode)
{
    if (TaxCode.trimmed().isEmpty())
        return db::Decimal(0);
    return pricingDecimal(db::selectValue(core::companyDatabase(),
                                          QStringLiteral("select first 1 TAXRATE from TAXCODES where TAXCODE = :CODE"),
                                          {{QStringLiteral("CODE"), TaxCode}}, core::companyReadTransaction()));
}

// The unit and the stored price including tax of the line's product: the
// item for an "Item Code" line, else the descriptor.
struct PricingMasterPrice {
    QString Unit;
    db::Money PriceIncTax;
};

PricingMasterPrice pricingMasterPrice(const QString &CodeType, const QString &Code)
{
    const bool item = CodeType.compare(kPricedItemCode, Qt::CaseInsensitive) == 0;
    db::Query q(&core::companyDatabase(),
                item ? QStringLiteral("select first 1 ITEMUNIT, STDSELLPRICEINCTAX from ITEMMASTER "
                                      "where ITEMCODE = :CODE")
                     : QStringLiteral("select first 1 DESCRIPTORUNIT, STDSELLPRICEINCTAX from DESCRIPTORMASTER "
                                      "where DESCRIPTORCODE = :CODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("CODE"), Code);
    q.execute();
    PricingMasterPrice m;
    if (q.next()) {
        m.Unit = q.value(0).toString();
        m.PriceIncTax = pricingDecimal(q.value(1));
    }
    return m;
}

// A figure goes into its column only when it differs from what the column
// holds, so an untouched column raises no change; with KeepNull a null
// counts as 0 (a figure that was never worked out stays empty).
void setPricingFigure(db::DataSet &Lines, const char *Column, const db::Decimal &Value, bool KeepNull = false)
{
    db::Field &f = Lines.fieldByName(QLatin1String(Column));
    if ((f.isNull() && !KeepNull) || pricingDecimal(f.value()) != Value)
        f.setValue(QVariant::fromValue(Value));
}

bool pricingBlank(const QString &Text)
{
    return Text.trimmed().isEmpty();
}

// The hand edits react only to an operator's typing on a line with a code
// that is being edited, never to the figures PriceLine itself writes.
bool pricingHandEditApplies(db::DataSet &Lines, const PosPricingState &State, const QString &EditedColumn)
{
    return !State.PricingInProgress && Lines.isEditing() && !Lines.fieldByName(EditedColumn).isNull()
        && !pricingBlank(Lines.fieldByName(QStringLiteral("LINECODE")).asString());
}

// The keys of every line in the order the dataset holds them: a loop over
// the lines visits each by its key, since a save may read the lines again.
QVariantList pricingLineKeys(db::DataSet &Lines)
{
    Lines.fetchAll();
    QVariantList keys;
    for (int row = 0; row < Lines.recordCount(); ++row)
        keys << Lines.valueAt(row, QStringLiteral("SYSUNIQUEID"));
    return keys;
}

// The batch runs over the lines of the sale: a progress display with one
// step per line and the grid frozen, both restored whatever happens.
class PricingLineBatch {
public:
    PricingLineBatch(db::DataSet &Lines, const QString &Caption, int Count) : m_lines(Lines)
    {
        m_lines.disableControls();
        core::ShowProgress(Caption, Count, false);
    }
    ~PricingLineBatch()
    {
        core::HideProgress();
        m_lines.enableControls();
    }
    PricingLineBatch(const PricingLineBatch &) = delete;
    PricingLineBatch &operator=(const PricingLineBatch &) = delete;

private:
    db::DataSet &m_lines;
};

// Runs Work on each line of Keys, the line positioned on; a line Work
// changed (it answers true) is saved.
template <class Work>
void forEachPricedLine(db::DataSet &Lines, const QVariantList &Keys, const QString &Caption,
                       const std::function<void()> &SaveLine, Work work)
{
    PricingLineBatch batch(Lines, Caption, int(Keys.size()));
    int step = 0;
    for (const QVariant &key : Keys) {
        core::UpdateProgress(++step);
        if (!Lines.locate(QStringLiteral("SYSUNIQUEID"), key))
            continue;
        if (!work())
            continue;
        SaveLine();
    }
}

} // namespace

db::Money R2(const db::Money &Value)
{
    return Value.rounded(2);
}

db::Money RC(const db::Money &Value)
{
    return Value.rounded(kPosCurrencyDecimals);
}

void PriceLineFigures(PosLineFigures &Line, const QDateTime &SaleDate, const QString &Customer,
                      const PosPricingState &State)
{
    PosLineFigures l = Line;
    // The price the engine starts from: a price typed including tax is
    // taken back to its price without tax by the code's exact rate.
    db::Money price = l.OrderUnitPrice;
    if (l.PriceOverride && State.PricesIncludeTax)
        price = quotient(product(l.OrderUnitPriceWithTax, hundredPercent()), hundredPercent() + pricingTaxRate(l.TaxCode));
    const db::Money priceBefore = price;

    items::PriceLine e;
    e.CodeType = l.CodeType;
    e.PriceEntered = l.PriceOverride;
    e.DiscountEntered = State.OverrideKind;
    e.PriceDate = SaleDate;
    e.Customer = Customer;
    e.Code = l.LineCode;
    e.Unit = l.LineUnit;
    e.Quantity = l.OrderQty;
    e.TaxCode = l.TaxCode;
    e.CatalogueName = l.CatalogueName;
    e.StandardPrice = db::Money(0);
    e.CustomerPrice = l.CustomerUnitPrice;
    e.DiscountPercent = l.DiscountPercent;
    e.NetUnitPrice = price;
    items::PriceLineDetails(e);
    price = e.NetUnitPrice;

    l.DiscountPercent = e.DiscountPercent;
    l.DiscountAmount = e.DiscountAmount;
    l.CustomerUnitPrice = e.CustomerPrice;

    const db::Decimal &qty = l.OrderQty;
    if (e.TaxInclusive) {
        // The engine found a price including tax: that price is the master.
        l.OrderUnitPriceWithTax = e.TaxInclusivePrice;
        l.OrderUnitPrice = price;
        l.OrderUnitTax = e.UnitTax;
        l.ExtendedTotalPrice = R2(l.OrderUnitPriceWithTax * qty);
        l.ExtendedTax = R2(l.OrderUnitTax * qty);
        l.ExtendedNettPrice = l.ExtendedTotalPrice - l.ExtendedTax;
    } else if (State.PricesIncludeTax) {
        l.OrderUnitPrice = price;
        l.OrderUnitTax = e.UnitTax;
        if (l.PriceOverride && State.OverrideKind == 1)
            l.OrderUnitPriceWithTax = price + e.UnitTax;
        if (!l.PriceOverride) {
            // The standard price in the product's own unit keeps the
            // stored price including tax to the cent, when the tax is the
            // product's own; anything else is worked out.
            bool standard = false;
            if (e.StandardPrice == price && !price.isZero()) {
                const PricingMasterPrice master = pricingMasterPrice(l.CodeType, l.LineCode);
                standard = l.LineUnit == master.Unit;
                // A product whose price including tax was never stored has
                // no exact figure to keep: a stored nothing would sell it
                // for its tax alone.
                if (standard)
                    l.OrderUnitPriceWithTax =
                        !master.PriceIncTax.isZero() && items::CompareTaxCode(l.CodeType, l.LineCode, l.TaxCode)
                        ? master.PriceIncTax
                        : price + e.UnitTax;
            }
            if (!standard)
                l.OrderUnitPriceWithTax = RC(l.OrderUnitPrice + l.OrderUnitTax);
        }
        if (priceBefore == price) {
            l.ExtendedTotalPrice = R2(l.OrderUnitPriceWithTax * qty);
            l.ExtendedTax = R2(l.OrderUnitTax * qty);
            l.ExtendedNettPrice = l.ExtendedTotalPrice - l.ExtendedTax;
        } else {
            l.ExtendedTotalPrice = e.ExtendedTotal;
            l.ExtendedTax = e.ExtendedTax;
            l.ExtendedNettPrice = e.ExtendedPrice;
        }
    } else {
        l.OrderUnitPrice = RC(price);
        l.OrderUnitTax = e.UnitTax;
        l.OrderUnitPriceWithTax = l.OrderUnitPrice + l.OrderUnitTax;
        l.ExtendedNettPrice = R2(l.OrderUnitPrice * qty);
        l.ExtendedTax = R2(l.OrderUnitTax * qty);
        l.ExtendedTotalPrice = l.ExtendedNettPrice + l.ExtendedTax;
    }

    // Cost and profit on the engine's price as it came, not rounded.
    const db::Money &cost = l.OrderUnitCost;
    l.OrderUnitProfit = R2(price - cost);
    l.ExtendedOrderCost = R2(cost * qty);
    l.ExtendedOrderProfit = R2(l.OrderUnitProfit * qty);
    if (cost.signum() > 0)
        l.OrderUnitMarkup = R2(product(quotient(price, cost) - db::Money(1), hundredPercent()));
    if (price.signum() > 0)
        l.OrderUnitMargin = R2(product(quotient(price - cost, price), hundredPercent()));
    Line = l;
}

PosLineFigures ReadLineFigures(db::DataSet &Lines)
{
    const auto text = [&](const char *c) { return Lines.fieldByName(QLatin1String(c)).asString(); };
    const auto number = [&](const char *c) { return pricingDecimal(Lines.fieldByName(QLatin1String(c)).value()); };
    PosLineFigures l;
    l.CodeType = text("CODETYPE");
    l.LineCode = text("LINECODE");
    l.LineUnit = text("LINEUNIT");
    l.TaxCode = text("TAXCODE");
    l.CatalogueName = text("LINKEDCATALOGUENAME");
    l.OrderQty = number("ORDERQTY");
    l.OrderUnitCost = number("ORDERUNITCOST");
    l.PriceOverride = Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool();
    l.OrderUnitPrice = number("ORDERUNITPRICE");
    l.OrderUnitPriceWithTax = number("ORDERUNITPRICEWITHTAX");
    l.CustomerUnitPrice = number("CUSTOMERUNITPRICE");
    l.DiscountPercent = number("DISCOUNTPERCENT");
    l.OrderUnitMarkup = number("ORDERUNITMARKUP");
    l.OrderUnitMargin = number("ORDERUNITMARGIN");
    l.OrderUnitTax = number("ORDERUNITTAX");
    l.DiscountAmount = number("DISCOUNTAMOUNT");
    l.ExtendedNettPrice = number("EXTENDEDNETTPRICE");
    l.ExtendedTax = number("EXTENDEDTAX");
    l.ExtendedTotalPrice = number("EXTENDEDTOTALPRICE");
    l.OrderUnitProfit = number("ORDERUNITPROFIT");
    l.ExtendedOrderCost = number("EXTENDEDORDERCOST");
    l.ExtendedOrderProfit = number("EXTENDEDORDERPROFIT");
    return l;
}

void WriteLineFigures(db::DataSet &Lines, const PosLineFigures &Figures)
{
    setPricingFigure(Lines, "ORDERUNITPRICE", Figures.OrderUnitPrice);
    setPricingFigure(Lines, "ORDERUNITTAX", Figures.OrderUnitTax);
    setPricingFigure(Lines, "ORDERUNITPRICEWITHTAX", Figures.OrderUnitPriceWithTax);
    setPricingFigure(Lines, "DISCOUNTPERCENT", Figures.DiscountPercent);
    setPricingFigure(Lines, "DISCOUNTAMOUNT", Figures.DiscountAmount);
    setPricingFigure(Lines, "CUSTOMERUNITPRICE", Figures.CustomerUnitPrice);
    setPricingFigure(Lines, "EXTENDEDNETTPRICE", Figures.ExtendedNettPrice);
    setPricingFigure(Lines, "EXTENDEDTAX", Figures.ExtendedTax);
    setPricingFigure(Lines, "EXTENDEDTOTALPRICE", Figures.ExtendedTotalPrice);
    setPricingFigure(Lines, "ORDERUNITPROFIT", Figures.OrderUnitProfit);
    setPricingFigure(Lines, "EXTENDEDORDERCOST", Figures.ExtendedOrderCost);
    setPricingFigure(Lines, "EXTENDEDORDERPROFIT", Figures.ExtendedOrderProfit);
    setPricingFigure(Lines, "ORDERUNITMARKUP", Figures.OrderUnitMarkup, true);
    setPricingFigure(Lines, "ORDERUNITMARGIN", Figures.OrderUnitMargin, true);
}

void PriceLine(db::DataSet &Lines, const db::DataSet &Header, PosPricingState &State)
{
    if (State.SuppressPricing)
        return;
    struct InProgress {
        explicit InProgress(bool &Flag) : flag(Flag), was(Flag) { flag = true; }
        ~InProgress() { flag = was; }
        bool &flag;
        bool was;
    } inProgress(State.PricingInProgress);
    if (!Lines.isEditing())
        Lines.edit();
    PosLineFigures figures = ReadLineFigures(Lines);
    PriceLineFigures(figures, pricingHeaderValue(Header, "SALEDATE").toDateTime(),
                     pricingHeaderValue(Header, "BILLINGCUSTOMER").toString(), State);
    WriteLineFigures(Lines, figures);
}

void UnitPriceEdited(db::DataSet &Lines, const db::DataSet &Header, PosPricingState &State)
{
    if (!pricingHandEditApplies(Lines, State, UnitPriceColumn(State.PricesIncludeTax)))
        return;
    State.OverrideKind = 0;
    Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).setValue(true);
    PriceLine(Lines, Header, State);
}

void DiscountPercentEdited(db::DataSet &Lines, const db::DataSet &Header, PosPricingState &State)
{
    if (!pricingHandEditApplies(Lines, State, QStringLiteral("DISCOUNTPERCENT")))
        return;
    State.OverrideKind = 1;
    Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).setValue(true);
    PriceLine(Lines, Header, State);
}

void DiscountAmountEdited(db::DataSet &Lines, const db::DataSet &Header, PosPricingState &State)
{
    if (!pricingHandEditApplies(Lines, State, QStringLiteral("DISCOUNTAMOUNT")))
        return;
    const db::Money amount = pricingDecimal(Lines.fieldByName(QStringLiteral("DISCOUNTAMOUNT")).value());
    const db::Decimal qty = pricingDecimal(Lines.fieldByName(QStringLiteral("ORDERQTY")).value());
    const db::Money withTax = pricingDecimal(Lines.fieldByName(QStringLiteral("ORDERUNITPRICEWITHTAX")).value());
    // Without a quantity the amount is taken for one unit rather than
    // divided by nothing.
    const db::Money perUnit = withTax.isZero() || qty.isZero() ? amount : quotient(amount, qty);
    db::Field &override = Lines.fieldByName(QStringLiteral("PRICEOVERRIDE"));
    db::Field &unitPrice = Lines.fieldByName(UnitPriceColumn(State.PricesIncludeTax));
    {
        // The reduced price is the operator's, not a pricing's: the
        // reactions to the price box stay quiet while it is written.
        const bool was = State.PricingInProgress;
        State.PricingInProgress = true;
        override.setValue(false);
        unitPrice.setValue(QVariant::fromValue(pricingDecimal(unitPrice.value()) - perUnit));
        override.setValue(true);
        State.PricingInProgress = was;
    }
    // Priced at once as a typed price, so that the percent, the extended
    // values and the totals show the discount before the line is saved.
    State.OverrideKind = 0;
    PriceLine(Lines, Header, State);
}

void SetPriceMode(PosPricingState &State, bool IncludeTax)
{
    State.PricesIncludeTax = IncludeTax;
}

QString PriceModeCaption(bool IncludeTax)
{
    return IncludeTax ? QStringLiteral("Price Includes Tax") : QStringLiteral("Price Excludes Tax");
}

QString UnitPriceColumn(bool IncludeTax)
{
    return IncludeTax ? QStringLiteral("ORDERUNITPRICEWITHTAX") : QStringLiteral("ORDERUNITPRICE");
}

QString ExtPriceColumn(bool IncludeTax)
{
    return IncludeTax ? QStringLiteral("EXTENDEDTOTALPRICE") : QStringLiteral("EXTENDEDNETTPRICE");
}

db::Decimal RatioDiscountFactor(const db::Decimal &NewPercent, const db::Money &SaleNett,
                                const db::Money &LineDiscount)
{
    if (LineDiscount.isZero())
        return db::Decimal(0);
    const db::Money target = product(quotient(NewPercent, hundredPercent()), SaleNett + LineDiscount);
    return quotient(target, LineDiscount).rounded(3);
}

bool OrderDiscount(db::DataSet &Lines, db::DataSet &Header, PosPricingState &State,
                   const std::function<void()> &SaveLine)
{
    if (Lines.isEditing())
        SaveLine();
    db::Decimal percent = pricingDecimal(pricingHeaderValue(Header, "LINEDISCOUNTPERCENT"));
    int scope = 0;
    if (!documents::AskDiscountChange(QString(), percent, scope))
        return false;

    db::Decimal factor;
    if (scope == 1) {
        factor = RatioDiscountFactor(percent, pricingDecimal(pricingHeaderValue(Header, "SALENETTAMOUNT")),
                                     pricingDecimal(pricingHeaderValue(Header, "LINEDISCOUNTAMOUNT")));
        if (factor.isZero())
            return false;
    }
    const QVariantList keys = pricingLineKeys(Lines);
    forEachPricedLine(Lines, keys, QStringLiteral("Processing..."), SaveLine, [&]() {
        const db::Decimal current = pricingDecimal(Lines.fieldByName(QStringLiteral("DISCOUNTPERCENT")).value());
        if (scope == 1 && current.isZero())
            return false;
        Lines.edit();
        Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).setValue(true);
        Lines.fieldByName(QStringLiteral("DISCOUNTPERCENT"))
            .setValue(QVariant::fromValue(scope == 1 ? current * factor : percent));
        State.OverrideKind = 1;
        PriceLine(Lines, Header, State);
        return true;
    });
    return true;
}

void RecalcLinesAfterCustomerChange(db::DataSet &Lines, db::DataSet &Header, PosPricingState &State,
                                    QString &PrevCustomer, const QString &NewCustomer,
                                    const std::function<void()> &SaveLine)
{
    if (pricingBlank(PrevCustomer) || PrevCustomer == NewCustomer || Lines.isEmpty())
        return;
    if (core::ShowMessageDialog(QStringLiteral("Would you like to recalculate line prices?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes) {
        PrevCustomer = NewCustomer;
        return;
    }
    const QVariant focused = Lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    const QString customer = pricingHeaderValue(Header, "BILLINGCUSTOMER").toString();
    // Whatever happens the operator gets the screen back, and this change
    // is not asked about again.
    struct Restore {
        ~Restore()
        {
            if (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            prev = next;
        }
        QString &prev;
        const QString &next;
    } restore{PrevCustomer, NewCustomer};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        const QVariantList keys = pricingLineKeys(Lines);
        forEachPricedLine(Lines, keys, QStringLiteral("Recalculating line prices..."), SaveLine, [&]() {
            Lines.edit();
            QString taxCode;
            items::GetTaxCodeFromMatrix(customer, Lines.fieldByName(QStringLiteral("LINECODE")).asString(),
                                        items::GetCodeTypeKind(Lines.fieldByName(QStringLiteral("CODETYPE")).asString()),
                                        items::CustomerParty, QString(), QString(), taxCode);
            db::Field &tax = Lines.fieldByName(QStringLiteral("TAXCODE"));
            if (tax.asString() != taxCode)
                tax.setValue(taxCode);
            PriceLine(Lines, Header, State);
            return true;
        });
    }
    // The focused line: its quantity assigned again (the screen prices a
    // quantity change) and saved.
    if (focused.isValid() && Lines.locate(QStringLiteral("SYSUNIQUEID"), focused)) {
        Lines.edit();
        db::Field &qty = Lines.fieldByName(QStringLiteral("ORDERQTY"));
        qty.setValue(qty.value());
        SaveLine();
    }
}

bool RefreshOrderPricing(const db::DataSet &Header)
{
    if (documents::orderPriceSettings().DeactivateOrderPricingMatrix)
        return false;
    return items::RunOrderPricing(pricingHeaderValue(Header, "SALENUMBER").toString(), QStringLiteral("POS"),
                                  pricingHeaderValue(Header, "BILLINGCUSTOMER").toString(),
                                  pricingHeaderValue(Header, "SALEDATE").toDateTime());
}

} // namespace pos
