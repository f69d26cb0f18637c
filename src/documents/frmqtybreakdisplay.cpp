/*
 * Shows the quantity breaks of an order line's item or descriptor, up to five, with the unit price
 * each one gives. ShowQtyBreakPricing opens the dialog modally; the constructor builds the
 * controls and four unopened queries, and the first showEvent runs FillBreaks. That picks one
 * query by customer or supplier and by item or descriptor, binds the edits to it and has
 * QtyBreakUnitPrices work out the prices. The price rules sit in that free function, which needs
 * no dialog, and nothing is written back to the line.
 */
#include "documents/frmqtybreakdisplay.h"

#include "common/currencydisplay.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

QPointer<TfrmQtyBreakDisplay> qtyBreakInstance;

const QString kQtyBreakStore = QStringLiteral("ItemSizes");

// The sell-price method whose break values are prices, not discounts.
constexpr const char *kFixedPriceMethod = "Fixed Price ($Value)";

// Discounts and products are kept well past the money places; the edits
// format what they show.
constexpr int kWorkingScale = 10;

// Break 3 with "QTY" gives BREAK3QTY. The constructor uses the same names for the edits, so an
// edit's object name is also the column it is bound to.
QString breakColumn(int Break, const char *Suffix)
{
    return QStringLiteral("BREAK%1%2").arg(Break).arg(QLatin1String(Suffix));
}

// A closed or empty data set, a missing column and a null all give 0, which the callers take as a
// break that is not there.
double breakQty(db::DataSet &Row, int Break)
{
    if (!Row.isActive() || Row.isEmpty())
        return 0;
    const db::Field *f = Row.findField(breakColumn(Break, "QTY"));
    return f && !f->isNull() ? f->asDouble() : 0;
}

// A value that is already a decimal is passed on untouched, so stored prices stay exact. Other
// numbers go through a double and are held to kWorkingScale places; null counts as zero.
db::Decimal decimalField(db::DataSet &Row, const QString &Name)
{
    const QVariant v = Row.fieldByName(Name).value();
    if (db::isNullValue(v))
        return db::Decimal(0);
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>();
    return db::Decimal::fromDouble(db::variantDouble(v), kWorkingScale);
}

QLineEdit *shownEdit(QWidget *Parent, const QString &Name)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(Name);
    e->setReadOnly(true);
    return e;
}

} // namespace

// The first level that is not blank wins: the line's own, then the customer's override, then the
// customer's standard level. With a blank line level, an override of B and a standard level of A,
// the answer is B. Blanks are judged on the trimmed text, but the level is returned as stored.
QString QtyBreakPriceLevel(const TOrderLine &Line)
{
    if (!Line.PriceLevel.trimmed().isEmpty())
        return Line.PriceLevel;
    const auto customer = [&](const char *Column) {
        return core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QLatin1String(Column), Line.Customer,
                                        QStringLiteral("CUSTOMER"));
    };
    const QString overrideLevel = customer("OVERRIDEPRICELEVEL");
    return overrideLevel.trimmed().isEmpty() ? customer("PRICELEVEL") : overrideLevel;
}

// Works out the price of each break from the current record; break n goes to index n - 1. A break
// whose quantity is not above zero gets no price, which is different from a price of zero, and a
// closed or empty data set gives none at all. UnitPrice matters for discounts alone; ItemCode and
// Unit are used for an item's fixed prices alone.
QtyBreakPrices QtyBreakUnitPrices(db::DataSet &Row, bool Sell, bool ItemRow, const db::Decimal &UnitPrice,
                                  const QString &ItemCode, const QString &Unit)
{
    QtyBreakPrices prices;
    if (!Row.isActive() || Row.isEmpty())
        return prices;
    // Sell is tested first, so CALCULATIONMETHOD is not read from a buy price record.
    const bool fixed =
        Sell && Row.fieldByName(QStringLiteral("CALCULATIONMETHOD")).asString() == QLatin1String(kFixedPriceMethod);
    // Looked up when the first fixed item price needs it and kept for the other breaks, so one
    // call makes at most one conversion lookup.
    std::optional<db::Decimal> factor;
    for (int n = 1; n <= 5; ++n) {
        // Passes over negative quantities as well as zero, so a negative break is left without a
        // price.
        if (!(breakQty(Row, n) > 0))
            continue;
        // A supplier's breaks hold the price itself, so it is taken as stored, with neither
        // discount nor unit conversion.
        if (!Sell) {
            prices[n - 1] = decimalField(Row, breakColumn(n, "BUYPRICE"));
            continue;
        }
        const db::Decimal value = decimalField(Row, breakColumn(n, "PERCENT"));
        if (!fixed) {
            // A unit price of 80 with a value of 15 gives 80 x 15 / 100 = 12 off, so 68.
            // Multiplying before dividing keeps the places a small percentage would lose if it
            // were divided first.
            prices[n - 1] = UnitPrice
                            - UnitPrice.multipliedBy(value, kWorkingScale).dividedBy(db::Decimal(100), kWorkingScale);
            continue;
        }
        // A descriptor's fixed price is used as it stands; unit conversion applies to items.
        if (!ItemRow) {
            prices[n - 1] = value;
            continue;
        }
        if (!factor) {
            // A unit without a conversion row (the item's own unit, as a
            // rule) is one of itself, not a price of nothing.
            const db::Decimal f = items::GetItemUnitConversionFactor(ItemCode, Unit);
            factor = f.isZero() ? db::Decimal(1) : f;
        }
        // A fixed price of 2.50 and a factor of 12 for the line's unit give 30.
        prices[n - 1] = value.multipliedBy(*factor, kWorkingScale);
    }
    return prices;
}

// Keeps what was passed in and builds empty controls; no price is read until the dialog is first
// shown. All five rows of break controls are made here, and FillBreaks hides those it has no use
// for.
TfrmQtyBreakDisplay::TfrmQtyBreakDisplay(const TOrderLine &Line, bool IsCustomer, const QString &CurrencyCode,
                                         const QString &SupplierCode, QWidget *parent)
    : QDialog(parent), m_line(Line), m_customer(IsCustomer), m_currency(CurrencyCode), m_supplier(SupplierCode)
{
    setObjectName(QStringLiteral("frmQtyBreakDisplay"));
    setWindowTitle(QStringLiteral("Qty Break Pricing"));
    setModal(true);
    // A single border and only the system menu.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);

    grpLine = new QGroupBox(this);
    grpLine->setObjectName(QStringLiteral("grpLine"));
    auto *lineForm = new QGridLayout(grpLine);
    // Each caption and edit pair takes two grid columns, so Column 1 lands in columns 2 and 3. The
    // label's name is the edit's with its first three letters replaced: edtCustomer gives
    // lblCustomer. Both are returned, and the caller keeps the label just where FillBreaks later
    // changes or hides it.
    const auto lineField = [this, lineForm](int Row, int Column, const QString &Name, const QString &Caption) {
        auto *label = new QLabel(Caption, grpLine);
        label->setObjectName(QStringLiteral("lbl") + Name.mid(3));
        QLineEdit *edit = shownEdit(grpLine, Name);
        label->setBuddy(edit);
        lineForm->addWidget(label, Row, Column * 2);
        lineForm->addWidget(edit, Row, Column * 2 + 1);
        return std::pair{label, edit};
    };
    std::tie(lblCustomer, edtCustomer) = lineField(0, 0, QStringLiteral("edtCustomer"), QStringLiteral("Customer"));
    std::tie(lblPriceLevel, edtPriceLevel) =
        lineField(0, 1, QStringLiteral("edtPriceLevel"), QStringLiteral("Price Level"));
    edtCode = lineField(1, 0, QStringLiteral("edtCode"), QStringLiteral("Code")).second;
    edtUnit = lineField(1, 1, QStringLiteral("edtUnit"), QStringLiteral("Unit")).second;
    edtOrderQty = lineField(2, 0, QStringLiteral("edtOrderQty"), QStringLiteral("Order Qty")).second;
    edtUnitPrice = lineField(2, 1, QStringLiteral("edtUnitPrice"), QStringLiteral("Unit Price")).second;
    layout->addWidget(grpLine);

    auto *breakBox = new QGroupBox(this);
    breakBox->setObjectName(QStringLiteral("grpBreaks"));
    auto *grid = new QGridLayout(breakBox);
    for (int n = 1; n <= 5; ++n) {
        BreakControls &b = breaks[n - 1];
        const auto label = [breakBox](const QString &Name, const QString &Caption) {
            auto *l = new QLabel(Caption, breakBox);
            l->setObjectName(Name);
            return l;
        };
        const auto dbEdit = [breakBox](const QString &Name) {
            auto *e = new ui::TDBEdit(breakBox);
            e->setObjectName(Name);
            e->setReadOnly(true);
            return e;
        };
        b.qtyLabel = label(QStringLiteral("LBLBREAK%1QTY").arg(n), QStringLiteral("Qty %1 >").arg(n));
        b.qty = dbEdit(breakColumn(n, "QTY"));
        b.valueLabel = label(QStringLiteral("LBLBREAK%1PERCENT").arg(n), QStringLiteral("Discount %"));
        b.value = dbEdit(breakColumn(n, "PERCENT"));
        b.unitPriceLabel = label(QStringLiteral("LBLUnitPrice%1").arg(n), QStringLiteral("Unit Price"));
        b.unitPrice = shownEdit(breakBox, QStringLiteral("UnitPrice%1").arg(n));
        const int row = n - 1;
        grid->addWidget(b.qtyLabel, row, 0);
        grid->addWidget(b.qty, row, 1);
        grid->addWidget(b.valueLabel, row, 2);
        grid->addWidget(b.value, row, 3);
        grid->addWidget(b.unitPriceLabel, row, 4);
        grid->addWidget(b.unitPrice, row, 5);
    }
    layout->addWidget(breakBox);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    const auto dataSet = [this](const char *Name) {
        auto *ds = new db::SqlDataSet(&core::companyDatabase(), this);
        ds->setObjectName(QLatin1String(Name));
        ds->setTransaction(core::companyReadTransaction());
        return ds;
    };
    // One query for each pairing of sell or buy with item or descriptor. FillBreaks opens a single
    // one of them and points dsSell at it, and the rest of the dialog works through dsSell.
    qryItemSell_ = dataSet("qryItemSell_");
    qryDescSell_ = dataSet("qryDescSell_");
    qryItemBuy_ = dataSet("qryItemBuy_");
    qryDescBuy_ = dataSet("qryDescBuy_");

    resize(sizeHint().expandedTo(QSize(640, 330)));
    common::RestoreFormSizeFromRegistry(this, kQtyBreakStore);
    // Not to be resized by the user; never smaller than its controls.
    setFixedSize(size().expandedTo(minimumSizeHint()));
}

// Loads the breaks and shows their prices. The currency mask comes first because money() formats
// with it, and the query must be open before QtyBreakUnitPrices reads it. The sell and buy
// branches differ in table, filter and visible controls, then join again for the prices.
void TfrmQtyBreakDisplay::FillBreaks()
{
    const QString symbol = core::GetFieldValueByKey(QStringLiteral("CURRENCYCODES"), QStringLiteral("CURRENCYSYMBOL"),
                                                    m_currency, QStringLiteral("CURRENCYCODE"));
    m_mask = common::BuildCurrencyFormatMask(symbol, common::DisplayDecimals());
    m_unitPrice = db::Decimal::fromDouble(m_line.UnitPrice);
    edtCode->setText(m_line.LineCode);
    edtUnit->setText(m_line.LineUnit);
    edtOrderQty->setText(QLocale().toString(m_line.OrderQty, 'g', 15));
    edtUnitPrice->setText(money(m_unitPrice));
    edtCustomer->setText(m_line.Customer);

    // Any line type other than "Item Code" is looked up as a descriptor.
    const bool item = m_line.LineType == QLatin1String("Item Code");
    if (m_customer) {
        const QString level = QtyBreakPriceLevel(m_line);
        lblCustomer->setText(QStringLiteral("Customer"));
        edtPriceLevel->setText(level);
        dsSell = item ? qryItemSell_ : qryDescSell_;
        dsSell->setSelectSql(item ? QStringLiteral("select * from ITEMSELLPRICES\n"
                                                   "where ITEMCODE=:ITEMCODE\n"
                                                   "and PRICELEVEL=:PRICELEVEL")
                                  : QStringLiteral("select * from DESCRIPTORSELLPRICES\n"
                                                   "where DESCRIPTORCODE=:DESCRIPTORCODE\n"
                                                   "and PRICELEVEL=:PRICELEVEL"));
        dsSell->setParam(item ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE"), m_line.LineCode);
        dsSell->setParam(QStringLiteral("PRICELEVEL"), level);
        dsSell->open();
        bindBreaks(true);
        // With no price record there is no method to read; the blank method then falls to the
        // discount caption.
        const QString method = dsSell->isEmpty()
                                   ? QString()
                                   : dsSell->fieldByName(QStringLiteral("CALCULATIONMETHOD")).asString();
        for (BreakControls &b : breaks)
            b.valueLabel->setText(method == QLatin1String(kFixedPriceMethod) ? QStringLiteral("Fixed Price ")
                                                                            : QStringLiteral("Discount % "));
    } else {
        lblCustomer->setText(QStringLiteral("Supplier"));
        lblPriceLevel->hide();
        edtPriceLevel->hide();
        // Without a supplier the select is not narrowed, so it may return several suppliers' rows,
        // and the breaks come from the row the data set stands on after opening. The parameter is
        // set under the same test that adds it to the select, and the two must stay together.
        const bool bySupplier = !m_supplier.trimmed().isEmpty();
        dsSell = item ? qryItemBuy_ : qryDescBuy_;
        QString sql = item ? QStringLiteral("select * from ITEMBUYPRICES\nwhere ITEMCODE=:ITEMCODE")
                           : QStringLiteral("select * from DESCRIPTORBUYPRICES\nwhere DESCRIPTORCODE=:DESCRIPTORCODE");
        if (bySupplier)
            sql += QStringLiteral("\nand SUPPLIER=:SUPPLIER");
        dsSell->setSelectSql(sql);
        dsSell->setParam(item ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE"), m_line.LineCode);
        if (bySupplier)
            dsSell->setParam(QStringLiteral("SUPPLIER"), m_supplier);
        // Buy breaks have no discount or fixed value to show; their price goes straight into the
        // unit price edit.
        for (BreakControls &b : breaks) {
            b.value->hide();
            b.valueLabel->hide();
        }
        dsSell->open();
        bindBreaks(false);
    }

    m_prices = QtyBreakUnitPrices(*dsSell, m_customer, item, m_unitPrice, m_line.LineCode, m_line.LineUnit);
    for (int n = 1; n <= 5; ++n) {
        BreakControls &b = breaks[n - 1];
        // A break without a price shows an empty edit, so it cannot be mistaken for a price of
        // zero.
        b.unitPrice->setText(m_prices[n - 1] ? money(*m_prices[n - 1]) : QString());
        // A break of quantity 0 is no break; a negative one is shown, as
        // it is stored, without a price.
        if (breakQty(*dsSell, n) == 0)
            for (QWidget *w : {static_cast<QWidget *>(b.qtyLabel), static_cast<QWidget *>(b.qty),
                               static_cast<QWidget *>(b.valueLabel), static_cast<QWidget *>(b.value),
                               static_cast<QWidget *>(b.unitPriceLabel), static_cast<QWidget *>(b.unitPrice)})
                w->hide();
    }
    common::SetCurrencyDecimalPlaces(this, m_currency, QString(), -1);
}

// Called after dsSell has been chosen. For buy prices the value edits are unbound, since their
// PERCENT columns belong to the sell side. The unit price edits are not bound in either case, as
// they show calculated text.
void TfrmQtyBreakDisplay::bindBreaks(bool BindValues)
{
    for (int n = 1; n <= 5; ++n) {
        BreakControls &b = breaks[n - 1];
        b.qty->setDataBinding(dsSell, breakColumn(n, "QTY"));
        if (BindValues)
            b.value->setDataBinding(dsSell, breakColumn(n, "PERCENT"));
        else
            b.value->setDataBinding(nullptr, QString());
    }
}

QString TfrmQtyBreakDisplay::money(const db::Decimal &Value) const
{
    return ui::formatWithMask(Value, m_mask, QLocale());
}

// Break counts from 1, as on the screen. No price is answered for a number outside 1 to 5, for a
// break without a positive quantity, or before FillBreaks has run.
std::optional<db::Decimal> TfrmQtyBreakDisplay::unitPriceOf(int Break) const
{
    if (Break < 1 || Break > 5)
        return std::nullopt;
    return m_prices[Break - 1];
}

// A dialog can get more than one show event, for instance when it is hidden and shown again;
// m_shown lets the first one alone load the prices. It is set before FillBreaks runs, so a further
// show event during loading does not start it a second time.
void TfrmQtyBreakDisplay::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Filled once it is prepared, so that its currency formats are the
    // line's currency's and not the screen set-up's.
    m_shown = true;
    core::RunHandler([this] { FillBreaks(); });
}

// Accept, reject and closing the window all pass through here, so the size is saved in each case.
void TfrmQtyBreakDisplay::done(int Result)
{
    common::SaveFormSizeToRegistry(this, kQtyBreakStore);
    QDialog::done(Result);
}

TfrmQtyBreakDisplay *frmQtyBreakDisplay()
{
    return qtyBreakInstance.data();
}

void ShowQtyBreakPricing(const TOrderLine &Line, bool IsCustomer, const QString &CurrencyCode,
                         const QString &SupplierCode)
{
    // The empty callback fits a dialog that just shows prices: the caller gets nothing back, and
    // the line was passed as const.
    common::RunModalScreen(
        qtyBreakInstance,
        [&] { return new TfrmQtyBreakDisplay(Line, IsCustomer, CurrencyCode, SupplierCode); }, {});
}

} // namespace documents
