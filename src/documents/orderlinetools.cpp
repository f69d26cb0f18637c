#include "documents/orderlinetools.h"

#include "common/datasetops.h"
#include "common/draglist.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/frmsimpleinquiry.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/scripthost.h"
#include "documents/documentscreen.h"
#include "common/currencydisplay.h"
#include "common/hierarchytree.h"
#include "common/sqlbuilders.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"
#include "documents/numbering.h"
#include "documents/orderlines.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QPointer>
#include <QStringList>
#include <QTabWidget>

namespace documents {

void FollowLineEvents(db::DataSet &Lines, const LineEvents &Events)
{
    using Handler = std::function<void(db::DataSet &)>;
    const auto after = [](Handler &slot, const Handler &own) {
        if (!own)
            return;
        slot = [earlier = slot, own](db::DataSet &ds) {
            if (earlier)
                earlier(ds);
            own(ds);
        };
    };
    after(Lines.onNewRecord, Events.newRecord);
    after(Lines.afterPost, Events.afterPost);
    after(Lines.afterDelete, Events.afterDelete);
    if (Events.beforePost)
        Lines.beforePost = [earlier = Lines.beforePost, own = Events.beforePost](db::DataSet &ds) {
            own(ds);
            if (earlier)
                earlier(ds);
        };
}

void FollowLinesPage(TDocumentScreen &Screen, QObject &Page, db::DataSet &Lines, const LineEvents &Events,
                     std::function<void(const QString &Field)> FieldChanged, std::function<void()> Shown)
{
    FollowLineEvents(Lines, Events);
    QObject::connect(&Lines, &db::DataSet::fieldChanged, &Page, std::move(FieldChanged));
    QObject::connect(&Lines, &db::DataSet::currentRowChanged, &Page,
                     [screen = QPointer<TDocumentScreen>(&Screen), lines = &Lines, Shown = std::move(Shown)] {
                         if (screen && screen->pcMaster->currentWidget() == screen->tsLines
                             && !lines->controlsDisabled())
                             core::RunHandler(Shown);
                     });
}

QString LookupLineCode(int Lookup, const QLineEdit *Edit)
{
    QString seed;
    if (Edit)
        common::GetTextBeforeCursor(Edit, seed);
    return common::GetLookupValue(Lookup, seed);
}

void DropItemCodeLines(ui::TGridDBTableView *View, QObject *Source, const std::function<void()> &BeforeDrop)
{
    if (!common::IsDragListSource(View, Source))
        return;
    BeforeDrop();
    common::DropDragListRows(View, Source, QStringLiteral("LINECODE"), QStringLiteral("CODETYPE=Item Code"), true);
}

namespace {

// The sell-price (Sell) or buy-price table and code column of a line type;
// empty for a type without price breaks.
std::pair<QString, QString> breakPriceTable(const QString &LineType, bool Sell)
{
    const QString kind = Sell ? QStringLiteral("SELLPRICES") : QStringLiteral("BUYPRICES");
    switch (items::GetCodeTypeKind(LineType)) {
    case 0:
        return {QStringLiteral("ITEM") + kind, QStringLiteral("ITEMCODE")};
    case 1:
        return {QStringLiteral("DESCRIPTOR") + kind, QStringLiteral("DESCRIPTORCODE")};
    default:
        return {};
    }
}

} // namespace

QString LineStockCaption(const QString &OnHand, double OnHandQty, const QString &Available, const QString &Unit)
{
    // A stored 12.0000 reads as 12.
    const auto quantity = [](QString text) {
        if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('E'), Qt::CaseInsensitive)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text;
    };
    QString onHand = quantity(OnHand);
    if (onHand.contains(QLatin1String("E-"), Qt::CaseInsensitive))
        onHand = common::HierarchyValueText(OnHandQty);
    return QStringLiteral("Stock ( %1 / Avail %2 %3 )").arg(onHand, quantity(Available), Unit);
}

bool IsNearlyZero(const db::Decimal &Value, const db::Decimal &Tolerance)
{
    return Value.abs() < Tolerance;
}

bool IsNearlyZero(double Value, double Tolerance)
{
    return qAbs(Value) < Tolerance;
}

QString QtyBreakPricingText(const TOrderLine &OrderLine, const QString &CurrencyCode)
{
    const auto [table, codeColumn] = breakPriceTable(OrderLine.LineType, true);
    if (table.isEmpty() || OrderLine.LineCode.trimmed().isEmpty())
        return QString();
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 BREAK1QTY, BREAK1PERCENT, BREAK2QTY, BREAK2PERCENT, BREAK3QTY, "
                               "BREAK3PERCENT, BREAK4QTY, BREAK4PERCENT, BREAK5QTY, BREAK5PERCENT from ")
                    + table + QStringLiteral(" where ") + codeColumn + QStringLiteral(" = :CODE and PRICELEVEL = :LEVEL"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("CODE"), OrderLine.LineCode);
    q.setParam(QStringLiteral("LEVEL"), OrderLine.PriceLevel);
    q.execute();
    QStringList lines;
    if (q.next()) {
        const db::Decimal unitPrice = db::Decimal::fromDouble(OrderLine.UnitPrice, 4);
        for (int i = 0; i < 5; ++i) {
            const double qty = q.value(2 * i).toDouble();
            if (!(qty > 0))
                continue;
            const db::Decimal percent = items::pricing::decimalOf(q.value(2 * i + 1));
            const db::Decimal price =
                (unitPrice * (db::Decimal(100) - percent)).dividedBy(db::Decimal(100), 2);
            lines << QStringLiteral("%1 +  less %2 %  = %3 %4")
                         .arg(db::variantText(q.value(2 * i)), percent.normalized().toString(), price.toString(),
                              CurrencyCode)
                         .trimmed();
        }
    }
    q.close();
    return lines.join(QLatin1Char('\n'));
}

QString BuyQtyBreakPricingText(const TOrderLine &OrderLine, const QString &Supplier, const QString &CurrencyCode)
{
    const auto [table, codeColumn] = breakPriceTable(OrderLine.LineType, false);
    if (table.isEmpty() || OrderLine.LineCode.trimmed().isEmpty())
        return QString();
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 BREAK1QTY, BREAK1BUYPRICE, BREAK2QTY, BREAK2BUYPRICE, BREAK3QTY, "
                               "BREAK3BUYPRICE, BREAK4QTY, BREAK4BUYPRICE, BREAK5QTY, BREAK5BUYPRICE from ")
                    + table + QStringLiteral(" where ") + codeColumn + QStringLiteral(" = :CODE and SUPPLIER = :SUPPLIER"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("CODE"), OrderLine.LineCode);
    q.setParam(QStringLiteral("SUPPLIER"), Supplier);
    q.execute();
    QStringList lines;
    if (q.next())
        for (int i = 0; i < 5; ++i) {
            if (!(q.value(2 * i).toDouble() > 0))
                continue;
            lines << QStringLiteral("%1 +  = %2 %3")
                         .arg(db::variantText(q.value(2 * i)),
                              items::pricing::decimalOf(q.value(2 * i + 1)).rescaled(2).toString(), CurrencyCode)
                         .trimmed();
        }
    q.close();
    return lines.join(QLatin1Char('\n'));
}

void ShowQtyBreakPricing(const TOrderLine &OrderLine, bool IsSales, const QString &CurrencyCode)
{
    // A purchase line's breaks are its supplier's (the line's party).
    const QString text = IsSales ? QtyBreakPricingText(OrderLine, CurrencyCode)
                                 : BuyQtyBreakPricingText(OrderLine, OrderLine.Customer, CurrencyCode);
    if (text.isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("There are no quantity breaks for this code"), ui::MsgKind::Information,
                                ui::BtnOK);
        return;
    }
    if (!IsSales) {
        const auto [table, codeColumn] = breakPriceTable(OrderLine.LineType, false);
        common::ShowTableInquiry(
            table,
            QStringLiteral("SUPPLIER,UNITBUYPRICE,BREAK1QTY,BREAK1BUYPRICE,BREAK2QTY,BREAK2BUYPRICE,BREAK3QTY,"
                           "BREAK3BUYPRICE,BREAK4QTY,BREAK4BUYPRICE,BREAK5QTY,BREAK5BUYPRICE"),
            QStringLiteral("T,T,T,T,T,T,T,T,T,T,T,T,"),
            QStringLiteral("Supplier,Unit Buy Price,Break 1 Qty,Break 1 Price,Break 2 Qty,Break 2 Price,Break 3 Qty,"
                           "Break 3 Price,Break 4 Qty,Break 4 Price,Break 5 Qty,Break 5 Price,"),
            QString(), QStringLiteral("Qty Break Pricing"),
            codeColumn + QStringLiteral("=:CODE and SUPPLIER=:SUPPLIER"), QString(), false, text,
            QStringLiteral("Unit price by quantity"), false, 0,
            {{QStringLiteral("CODE"), OrderLine.LineCode}, {QStringLiteral("SUPPLIER"), OrderLine.Customer}});
        return;
    }
    const auto [table, codeColumn] = breakPriceTable(OrderLine.LineType, true);
    common::ShowTableInquiry(
        table,
        QStringLiteral("PRICELEVEL,BREAK1QTY,BREAK1PERCENT,BREAK2QTY,BREAK2PERCENT,BREAK3QTY,BREAK3PERCENT,"
                       "BREAK4QTY,BREAK4PERCENT,BREAK5QTY,BREAK5PERCENT"),
        QStringLiteral("T,T,T,T,T,T,T,T,T,T,T,"),
        QStringLiteral("Price Level,Break 1 Qty,Break 1 %,Break 2 Qty,Break 2 %,Break 3 Qty,Break 3 %,Break 4 Qty,"
                       "Break 4 %,Break 5 Qty,Break 5 %,"),
        QString(), QStringLiteral("Qty Break Pricing"),
        codeColumn + QStringLiteral("=:CODE and PRICELEVEL=:LEVEL"), QString(), false, text,
        QStringLiteral("Unit price by quantity (one unit: %1 %2)")
            .arg(db::Decimal::fromDouble(OrderLine.UnitPrice, 2).toString(), CurrencyCode)
            .trimmed(),
        false, 0, {{QStringLiteral("CODE"), OrderLine.LineCode}, {QStringLiteral("LEVEL"), OrderLine.PriceLevel}});
}

void ShowCustomProductAnswers(bool IsJobLine, qint64 LineKey)
{
    common::ShowTableInquiry(IsJobLine ? QStringLiteral("JOBBOMQUESTIONS") : QStringLiteral("SALESBOMQUESTIONS"),
                             QStringLiteral("SYSUNIQUEID,QUESTIONTEXT,ANSWERVALUE"), QStringLiteral("F,T,T,"),
                             QStringLiteral("ID,Question,Answer,"), QString(), QStringLiteral("Configuration Answers"),
                             IsJobLine ? QStringLiteral("JOBLINESYSUNIQUEID=:LINE")
                                       : QStringLiteral("SALESLINESYSUNIQUEID=:LINE"),
                             QStringLiteral("SYSUNIQUEID"), false, QString(), QString(), false, 0,
                             {{QStringLiteral("LINE"), LineKey}});
}

CustomProductLineRun RunCustomProductLineScript(bool JobOrder, const QString &OrderNumber, const QString &Customer,
                                                qint64 LineKey, const QString &Code, const QString &Description,
                                                const db::Decimal &Quantity)
{
    const auto product = [&](const char *column) {
        return core::GetFieldValueByKey(QStringLiteral("CUSTOMPRODUCTS"), QLatin1String(column), Code,
                                        QStringLiteral("ITEMCODE"), true);
    };
    core::CustomProductRun run;
    run.OrderNumber = OrderNumber;
    run.Customer = Customer;
    run.LineKey = LineKey;
    run.ScriptText = product("RULESSCRIPT");
    run.JobOrder = JobOrder;
    run.Code = Code;
    run.Description = Description;
    run.Quantity = Quantity.isZero() ? 1.0 : Quantity.toDouble();
    run.Notes = product("CUSTOMNOTES");
    CustomProductLineRun result;
    if (!core::scriptHost().RunSalesCustomProductScript(run))
        return result;
    result.Ran = true;
    result.Accepted = run.Succeeded;
    result.UnitPrice = db::Decimal::fromDouble(run.UnitPrice, 4);
    result.Quantity = db::Decimal::fromDouble(run.Quantity, 6);
    result.Description = run.Description;
    result.Code = run.Code;
    result.CodeType = run.CodeType;
    result.Notes = run.Notes;
    return result;
}

CustomProductCodeChange CustomProductCodeChangeOf(const CustomProductLineRun &Run, const QString &LineCode,
                                                  const QString &LineType)
{
    // A script that blanked its code leaves the line's: a line without a
    // code could not be kept.
    if (Run.Code == LineCode || Run.Code.trimmed().isEmpty())
        return CustomProductCodeChange::None;
    if (Run.CodeType != LineType && !Run.Code.trimmed().isEmpty() && !Run.CodeType.trimmed().isEmpty())
        return CustomProductCodeChange::CodeAndType;
    return CustomProductCodeChange::CodeOnly;
}

bool SettleCustomProductLine(db::DataSet &Lines, std::optional<bool> &Accepted, TScreenGuards &Guards,
                             const QString &Guard)
{
    if (!Accepted)
        return false;
    const bool accepted = *Accepted;
    Accepted.reset();
    if (!accepted) {
        Lines.cancel();
        return true;
    }
    GuardScope quiet(Guards, {Guard});
    common::PostDataSetWithRetry(Lines);
    return false;
}

// ---- Add-On Sales Popup begin
namespace {

// Order quantities are held to four places.
db::Decimal addOnQuantity(double Qty)
{
    return db::Decimal::fromDouble(Qty, 4);
}

// The engine's figures for an add-on of the order; the caller's presets
// (prices, override) already in Line.
void priceAddOn(const AddOnOrder &Order, items::PriceLine &Line)
{
    Line.Customer = Order.Customer;
    Line.CurrencyCode = Order.CurrencyCode;
    Line.ExchangeRate = Order.ExchangeRate;
    items::PriceLineDetails(Line);
}

} // namespace

const QStringList &AddOnCodeTypes()
{
    static const QStringList types{QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                   QStringLiteral("Kitset Code")};
    return types;
}

int AddOnTypeIndex(const QString &AddOnType)
{
    for (int i = 0; i < AddOnCodeTypes().size(); ++i)
        if (AddOnType.compare(AddOnCodeTypes()[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

db::Money AddOnStdSellPrice(const AddOnOrder &Order, const QString &LineType, const QString &Code,
                            const QString &Unit, double Qty)
{
    items::PriceLine line;
    line.CodeType = LineType;
    line.Code = Code;
    line.Unit = Unit;
    line.Quantity = addOnQuantity(Qty);
    line.PriceDate = QDateTime(QDate::currentDate(), QTime());
    priceAddOn(Order, line);
    return line.CustomerPrice;
}

double AddOnDiscountPercent(double StdSellPrice, double SpecialPrice)
{
    if (StdSellPrice == 0 || SpecialPrice == 0)
        return 0;
    return common::RoundToDecimals(2, (StdSellPrice - SpecialPrice) / StdSellPrice * 100);
}

void WriteAddOnLines(const AddOnOrder &Order, const QList<AddOnLine> &Lines)
{
    const bool job = Order.OrderKind == 0;
    const QString &order = Order.OrderNumber;
    // A job line without a task goes where new job lines go; its number is
    // counted within that task, the one it is written to.
    QString task = Order.TaskName;
    int taskSequence = 0;
    if (job) {
        if (task.trimmed().isEmpty())
            GetTaskForNewJobLines(order, false, task);
        taskSequence = GetJobTaskSequence(order, task);
    }
    // Only the columns written: the table's defaults fill the rest.
    QStringList columns{QStringLiteral("ORDERNUMBER"),         QStringLiteral("LINESTATUS"),
                        QStringLiteral("LINENUMBER"),          QStringLiteral("CODETYPE"),
                        QStringLiteral("LINECODE"),            QStringLiteral("LINEDESCRIPTION"),
                        QStringLiteral("LINEUNIT"),            QStringLiteral("ORDERQTY"),
                        QStringLiteral("ANALYSISCODE"),        QStringLiteral("TAXCODE"),
                        QStringLiteral("ADDONSALESLINKID"),    QStringLiteral("ADDONSALESEXTWARRANTY"),
                        QStringLiteral("PRICEOVERRIDE"),       QStringLiteral("STANDARDUNITPRICE"),
                        QStringLiteral("CUSTOMERUNITPRICE"),   QStringLiteral("CALCULATEDUNITPRICE"),
                        QStringLiteral("DISCOUNTPERCENT"),     QStringLiteral("ORDERUNITPRICE"),
                        QStringLiteral("EXTENDEDNETTPRICE"),   QStringLiteral("DISCOUNTAMOUNT"),
                        QStringLiteral("ORDERUNITTAX"),        QStringLiteral("EXTENDEDTAX"),
                        QStringLiteral("EXTENDEDTOTALPRICE")};
    if (job)
        columns << QStringLiteral("TASKNAME") << QStringLiteral("TASKSEQUENCE") << QStringLiteral("EXTENDEDTOTALCOST")
                << QStringLiteral("PRICECHANGEDBYCOST") << QStringLiteral("COSTCALCULATEDBYCONTENTS")
                << QStringLiteral("ACTUALUNITCOST");

    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, db::TransactionParams::writeWaiting(5));
    db::UnitOfWork unit(&transaction);
    if (job)
        BlockJobRecalculation(order, transaction);
    db::Query q(&database,
                common::BuildInsertSQL(job ? QStringLiteral("JOBLINES") : QStringLiteral("SALESLINES"), false,
                                       columns.join(QLatin1Char(','))),
                &transaction);
    for (const AddOnLine &row : Lines) {
        const bool item = AddOnTypeIndex(row.LineType) == 0;
        q.clearParams();
        q.setParam(QStringLiteral("ORDERNUMBER"), order);
        q.setParam(QStringLiteral("LINESTATUS"), QStringLiteral("Open"));
        q.setParam(QStringLiteral("LINENUMBER"), job ? GetNextJobTaskLineNumber(order, task, &transaction)
                                                     : GetNextSalesLineNumber(order, &transaction));
        q.setParam(QStringLiteral("CODETYPE"), row.LineType);
        q.setParam(QStringLiteral("LINECODE"), row.LineCode);
        q.setParam(QStringLiteral("LINEDESCRIPTION"), row.LineDescription);
        q.setParam(QStringLiteral("LINEUNIT"), row.LineUnit);
        q.setParam(QStringLiteral("ORDERQTY"), QVariant::fromValue(addOnQuantity(row.Qty)));
        if (job) {
            q.setParam(QStringLiteral("TASKNAME"), task);
            q.setParam(QStringLiteral("TASKSEQUENCE"), taskSequence);
            for (const char *zero : {"EXTENDEDTOTALCOST", "PRICECHANGEDBYCOST", "COSTCALCULATEDBYCONTENTS",
                                     "ACTUALUNITCOST"})
                q.setParam(QLatin1String(zero), 0);
        }
        q.setParam(QStringLiteral("ANALYSISCODE"),
                   core::GetFieldValueByKey(item ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER"),
                                            QStringLiteral("ANALYSISGROUP"), row.LineCode,
                                            item ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE")));
        QString taxCode;
        items::GetTaxCodeFromMatrix(Order.Customer, row.LineCode, item ? 0 : 1, items::CustomerParty, QString(),
                                    Order.TaxGroup.trimmed(), taxCode);
        q.setParam(QStringLiteral("TAXCODE"), taxCode);
        q.setParam(QStringLiteral("ADDONSALESLINKID"), Order.LineSysUniqueId);
        q.setParam(QStringLiteral("ADDONSALESEXTWARRANTY"), row.ExtraWarranty ? 1 : 0);
        q.setParam(QStringLiteral("PRICEOVERRIDE"), row.SpecialPriceApplies ? 1 : 0);

        items::PriceLine price;
        price.CodeType = row.LineType;
        price.Code = row.LineCode;
        price.Unit = row.LineUnit;
        price.Quantity = addOnQuantity(row.Qty);
        price.TaxCode = taxCode;
        price.PriceDate = Order.OrderDate;
        price.PriceEntered = row.SpecialPriceApplies;
        if (row.SpecialPriceApplies)
            price.NetUnitPrice = db::Decimal::fromDouble(row.SpecialPrice);
        price.CustomerPrice = db::Decimal::fromDouble(row.StdSellPrice);
        priceAddOn(Order, price);
        q.setParam(QStringLiteral("STANDARDUNITPRICE"), decimalParam(price.StandardPrice));
        q.setParam(QStringLiteral("CUSTOMERUNITPRICE"), decimalParam(price.CustomerPrice));
        q.setParam(QStringLiteral("CALCULATEDUNITPRICE"), decimalParam(price.CustomerPrice));
        q.setParam(QStringLiteral("DISCOUNTPERCENT"), QVariant::fromValue(price.DiscountPercent));
        q.setParam(QStringLiteral("ORDERUNITPRICE"), decimalParam(price.NetUnitPrice));
        q.setParam(QStringLiteral("EXTENDEDNETTPRICE"), decimalParam(price.ExtendedPrice));
        q.setParam(QStringLiteral("DISCOUNTAMOUNT"), decimalParam(price.DiscountAmount));
        q.setParam(QStringLiteral("ORDERUNITTAX"), decimalParam(price.UnitTax));
        q.setParam(QStringLiteral("EXTENDEDTAX"), decimalParam(price.ExtendedTax));
        q.setParam(QStringLiteral("EXTENDEDTOTALPRICE"), decimalParam(price.ExtendedTotal));
        q.execute();
    }
    if (job)
        RecalculateAndUnblockJob(order, transaction);
    unit.commit();
}
// ---- Add-On Sales Popup end

} // namespace documents
