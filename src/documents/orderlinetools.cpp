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
#include "common/hierarchytree.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"

#include <QPointer>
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

void ShowQtyBreakPricing(const TOrderLine &OrderLine, bool IsSales, const QString &CurrencyCode)
{
    ShowQtyBreakPricing(OrderLine, IsSales, CurrencyCode, IsSales ? QString() : OrderLine.Customer);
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
    const QString table = LineSourceTable(Kind);
    if (table.isEmpty())
        throw db::UsageError(QStringLiteral("No line source table of the kind ") + QString::number(Kind));
    // The table is the kind's own, never a caller's text.
    const QString sql = QStringLiteral("update %1 set SOURCEQTY=:SOURCEQTY where SYSUNIQUEID=:SYSUNIQUEID").arg(table);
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

} // namespace documents
