/*
 * Gives the order screens their shared line handling: chaining a page's handlers onto the lines
 * dataset, wording stock captions, running a custom product's script, checking and writing source
 * quantities, and pricing and inserting add-on lines. The routines keep no state between calls;
 * what they need comes in as arguments, a dataset or the company database. A custom product passes
 * through three steps: the script is run, its code is compared with the line's, and the line is
 * then posted or cancelled. Both database writers work in a single transaction, so a failure part
 * way through leaves no half-written set of rows.
 */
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
#include "documents/frmqtybreakdisplay.h"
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

#include <QPointer>
#include <QTabWidget>

namespace documents {

// Each slot is replaced by a function holding a copy of the handler that was there, so calls stack
// up: a second call with the same events runs them twice. An event left empty leaves its slot as
// it was.
void FollowLineEvents(db::DataSet &Lines, const LineEvents &Events)
{
    using Handler = std::function<void(db::DataSet &)>;
    // The earlier handler is copied into the new function before the slot is overwritten;
    // capturing the slot by reference would make the handler call itself without end. The earlier
    // one may be empty, hence the test at call time.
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
    // The page's check goes first here, so when it throws, the earlier handler doesn't run for a
    // post that won't happen.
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
    // Page is the context object of both connections, so Qt drops them when it is destroyed and
    // neither callback can run on a page that is gone.
    QObject::connect(&Lines, &db::DataSet::fieldChanged, &Page, std::move(FieldChanged));
    QObject::connect(&Lines, &db::DataSet::currentRowChanged, &Page,
                     [screen = QPointer<TDocumentScreen>(&Screen), lines = &Lines, Shown = std::move(Shown)] {
                         // The guarded pointer covers a screen destroyed before the page. Disabled
                         // controls mean the row is being moved by code, and refreshing the page
                         // at each such step would be wasted work.
                         if (screen && screen->pcMaster->currentWidget() == screen->tsLines
                             && !lines->controlsDisabled())
                             core::RunHandler(Shown);
                     });
}

QString LookupLineCode(int Lookup, const QLineEdit *Edit)
{
    // The seed stays empty without an editor, and the lookup then opens unseeded.
    QString seed;
    if (Edit)
        common::GetTextBeforeCursor(Edit, seed);
    return common::GetLookupValue(Lookup, seed);
}

void DropItemCodeLines(ui::TGridDBTableView *View, QObject *Source, const std::function<void()> &BeforeDrop)
{
    // The source is tested before BeforeDrop runs, because that callback may change the lines and
    // must not do so for a foreign drop. BeforeDrop is called untested, so it has to be set: an
    // empty std::function throws.
    if (!common::IsDragListSource(View, Source))
        return;
    BeforeDrop();
    common::DropDragListRows(View, Source, QStringLiteral("LINECODE"), QStringLiteral("CODETYPE=Item Code"), true);
}

QString LineStockCaption(const QString &OnHand, double OnHandQty, const QString &Available, const QString &Unit)
{
    // A stored 12.0000 reads as 12.
    const auto quantity = [](QString text) {
        // Zeros are cut only behind a decimal point, or 100 would become 1. Exponent text is left
        // whole, since cutting 1.0E-10 would turn it into 1.0E-1. So 12.5000 reads as 12.5, and
        // 12.0000 loses its zeros and then its point.
        if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('E'), Qt::CaseInsensitive)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text;
    };
    QString onHand = quantity(OnHand);
    // A tiny on-hand quantity can arrive as text with a negative exponent; the caption then takes
    // its wording from the numeric value instead. Only the on-hand figure has such a numeric twin,
    // so the available one is shown as it came.
    if (onHand.contains(QLatin1String("E-"), Qt::CaseInsensitive))
        onHand = common::HierarchyValueText(OnHandQty);
    return QStringLiteral("Stock ( %1 / Avail %2 %3 )").arg(onHand, quantity(Available), Unit);
}

bool IsNearlyZero(const db::Decimal &Value, const db::Decimal &Tolerance)
{
    // The comparison is strict: a value exactly at the tolerance isn't nearly zero, and a
    // tolerance of 0 accepts nothing, not even 0.
    return Value.abs() < Tolerance;
}

bool IsNearlyZero(double Value, double Tolerance)
{
    return qAbs(Value) < Tolerance;
}

void ShowQtyBreakPricing(const TOrderLine &OrderLine, bool IsSales, const QString &CurrencyCode)
{
    // Passes on to the overload that takes the supplier as its fourth argument. Only a purchase
    // line fills it, from the Customer field, which holds the supplier there.
    ShowQtyBreakPricing(OrderLine, IsSales, CurrencyCode, IsSales ? QString() : OrderLine.Customer);
}

CustomProductLineRun RunCustomProductLineScript(bool JobOrder, const QString &OrderNumber, const QString &Customer,
                                                qint64 LineKey, const QString &Code, const QString &Description,
                                                const db::Decimal &Quantity)
{
    // Reads one column of the product's row in CUSTOMPRODUCTS by the line's code.
    const auto product = [&](const char *column) {
        return core::GetFieldValueByKey(QStringLiteral("CUSTOMPRODUCTS"), QLatin1String(column), Code,
                                        QStringLiteral("ITEMCODE"), true);
    };
    // The run record goes both ways: it is filled with the line's values, and after the script the
    // same fields hold its answers. The code type isn't set beforehand, so one read back non-blank
    // came from the script.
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
    // The early return leaves Ran false, which callers must tell apart from a script that ran and
    // refused the line (Ran true, Accepted false).
    if (!core::scriptHost().RunSalesCustomProductScript(run))
        return result;
    result.Ran = true;
    result.Accepted = run.Succeeded;
    // The script works in doubles; its answers return to decimals here, the price with four places
    // and the quantity with six.
    result.UnitPrice = db::Decimal::fromDouble(run.UnitPrice, 4);
    result.Quantity = db::Decimal::fromDouble(run.Quantity, 6);
    result.Description = run.Description;
    result.Code = run.Code;
    result.CodeType = run.CodeType;
    result.Notes = run.Notes;
    return result;
}

// Takes a new code type only together with a new code. For a line A1 of type Item Code, an answer
// of B2 with Descriptor Code gives CodeAndType, B2 with a blank type gives CodeOnly, and A1 with
// any type gives None. The comparison respects letter case, so a1 counts as a change from A1.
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
    // An empty optional means no script answer is waiting, which differs from an answer of false.
    if (!Accepted)
        return false;
    const bool accepted = *Accepted;
    // Cleared before the cancel or post, so that a handler they set off, or an error from the
    // post, doesn't leave the same answer to be settled a second time.
    Accepted.reset();
    if (!accepted) {
        Lines.cancel();
        return true;
    }
    // The guard is held for the length of the post and released on leaving the scope, also when
    // the post throws.
    GuardScope quiet(Guards, {Guard});
    common::PostDataSetWithRetry(Lines);
    return false;
}

// ---- Source Quantities begin
QString LineSourceTable(int Kind)
{
    switch (Kind) {
    case 0: return QStringLiteral("JOBLINESOURCE");
    case 1: return QStringLiteral("ASSEMBLYLINESOURCE");
    case 2: return QStringLiteral("SALESLINESOURCE");
    case 3: return QStringLiteral("JOBLINECONTENTSSOURCE");
    default: return QString();
    }
}

// Subtracts each quantity from the line's and tests what remains. With a line of 10, sources of 4
// and 6 leave 0 and pass, while 4 and 5.999999 leave exactly 0.000001 and are refused. An empty
// list passes only for a line quantity that is itself nearly zero.
bool SourceQuantitiesTotalLine(double LineQty, const QList<double> &Quantities)
{
    // Decimals, so that a split off by exactly the tolerance is refused
    // whatever the doubles' last bits say.
    db::Decimal left = db::Decimal::fromDouble(LineQty);
    for (double qty : Quantities)
        left = left - db::Decimal::fromDouble(qty);
    return IsNearlyZero(left, db::Decimal::parse(QStringLiteral("0.000001")));
}

void WriteLineSourceQuantities(int Kind, const QList<LineSourceQty> &Rows)
{
    // The kind is checked before a transaction starts, so an unknown one fails without touching
    // the database.
    const QString table = LineSourceTable(Kind);
    if (table.isEmpty())
        throw db::UsageError(QStringLiteral("No line source table of the kind ") + QString::number(Kind));
    // The table is the kind's own, never a caller's text.
    const QString sql = QStringLiteral("update %1 set SOURCEQTY=:SOURCEQTY where SYSUNIQUEID=:SYSUNIQUEID").arg(table);
    // Throwing from inside this function is what makes the transaction roll back; swallowing an
    // error here would commit the rows written so far.
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        for (const LineSourceQty &row : Rows)
            if (db::execSql(core::companyDatabase(), sql,
                            {{QStringLiteral("SOURCEQTY"), row.Qty}, {QStringLiteral("SYSUNIQUEID"), row.SourceId}}, &t)
                != 1)
                // Another workstation removed the row: what is left would
                // no longer add up to the line.
                throw std::runtime_error(
                    "A source of this line no longer exists. Please close and open the source quantities again");
    });
}
// ---- Source Quantities end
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
    // Sets the order-wide fields just before the engine is called, so the customer, currency and
    // rate are the order's whatever the caller put there. Everything else, the tax code and date
    // included, must be in Line already.
    Line.Customer = Order.Customer;
    Line.CurrencyCode = Order.CurrencyCode;
    Line.ExchangeRate = Order.ExchangeRate;
    items::PriceLineDetails(Line);
}

} // namespace

const QStringList &AddOnCodeTypes()
{
    // The order counts: AddOnTypeIndex returns positions in this list, and WriteAddOnLines takes
    // position 0 to be an item. New types belong at the end.
    static const QStringList types{QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                   QStringLiteral("Kitset Code")};
    return types;
}

int AddOnTypeIndex(const QString &AddOnType)
{
    // Only letter case is forgiven: "item code" gives 0, but the same words with a leading space
    // give -1.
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
    // Priced as of today at midnight, whereas WriteAddOnLines prices with the order's date.
    line.PriceDate = QDateTime(QDate::currentDate(), QTime());
    priceAddOn(Order, line);
    return line.CustomerPrice;
}

double AddOnDiscountPercent(double StdSellPrice, double SpecialPrice)
{
    // A standard price of 0 would divide by zero, and a special price of 0 counts as none rather
    // than as 100 percent off. Otherwise 80 against 60 gives 25, 30 against 20 gives 33.33, and a
    // special price above the standard one gives a negative percentage: 50 against 60 is -20.
    if (StdSellPrice == 0 || SpecialPrice == 0)
        return 0;
    return common::RoundToDecimals(2, (StdSellPrice - SpecialPrice) / StdSellPrice * 100);
}

// Settles the job task first, then opens one unit of work in which a single insert statement is
// run again for each add-on. For a job, the recalculation is blocked before the first insert and
// done once after the last, still inside the unit, so the totals and the lines are committed
// together.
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
    // These columns belong to job lines only and must match the parameters set under the same test
    // in the loop; a column without its value, or the reverse, breaks the insert.
    if (job)
        columns << QStringLiteral("TASKNAME") << QStringLiteral("TASKSEQUENCE") << QStringLiteral("EXTENDEDTOTALCOST")
                << QStringLiteral("PRICECHANGEDBYCOST") << QStringLiteral("COSTCALCULATEDBYCONTENTS")
                << QStringLiteral("ACTUALUNITCOST");

    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, db::TransactionParams::writeWaiting(5));
    db::UnitOfWork unit(&transaction);
    // Comes before any insert, and its counterpart after the loop lifts it again. Both take this
    // transaction, so a rollback covers them too.
    if (job)
        BlockJobRecalculation(order, transaction);
    db::Query q(&database,
                common::BuildInsertSQL(job ? QStringLiteral("JOBLINES") : QStringLiteral("SALESLINES"), false,
                                       columns.join(QLatin1Char(','))),
                &transaction);
    for (const AddOnLine &row : Lines) {
        // Decides which master gives the analysis code and which kind of code the tax matrix is
        // asked about.
        const bool item = AddOnTypeIndex(row.LineType) == 0;
        // The query is reused, so the previous line's values are dropped before the new ones are
        // set.
        q.clearParams();
        q.setParam(QStringLiteral("ORDERNUMBER"), order);
        q.setParam(QStringLiteral("LINESTATUS"), QStringLiteral("Open"));
        // Read through the same transaction, so each number takes account of the lines this loop
        // has already inserted; read outside it, two add-ons could get the same number.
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
        // The tax code has to be found before pricing, since the engine works out the tax amounts
        // from it.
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
        // Marks the net price as given rather than to be worked out. The special price is handed
        // over only in that case; otherwise the net price stays at its default for the engine to
        // fill.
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
    // Runs after the last insert so that the job's figures include every new line, and before the
    // commit so that a failure here undoes the lines as well.
    if (job)
        RecalculateAndUnblockJob(order, transaction);
    // Nothing is kept until this point; leaving earlier through an error abandons the whole set.
    unit.commit();
}
// ---- Add-On Sales Popup end

} // namespace documents
