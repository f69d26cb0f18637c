// The postings of price batches and price file updates, in one unit of
// work on the company's write transaction.

#include "items/pricing/pricingbatches.h"

#include "common/textutil.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/progress.h"
#include "items/master/itempricing.h"
#include "items/pricing/taxcodes.h"
#include "core/messagedialog.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/pricewrites.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>

namespace items {

namespace {

// Generates, ticks and posts the lines of price batches and of price file updates. Generation
// reads the header, works out new prices and stores them as lines; posting reads those lines back
// and hands each to the writers of pricewrites, then sets the header to 'Updated'. That status is
// the state the steps share: both postings and the file generation refuse a header that carries
// it. Lines are generated once per header, since a second generation finds the existing lines and
// returns 0. The writes of each operation run in one unit of work on the module's write
// transaction and take effect together at its commit.
const QString kAlreadyPosted = QStringLiteral("This batch has been posted and cannot be changed");

db::Transaction &writeTransaction()
{
    return *core::dmModule()->WriteTransaction;
}

// The header's columns, read in the unit and locked until it ends, so that
// a second posting of the same batch waits and then finds it posted.
QVariantList lockedHeader(db::Transaction &Transaction, const QString &Sql, int Number)
{
    // The lock comes from the statement itself, so only a text ending in "with lock" holds the
    // row. An empty list means that no header has this number, and callers test for that before
    // using an index.
    db::Query q(&core::companyDatabase(), Sql, &Transaction);
    q.setParam(QStringLiteral("NO"), Number);
    q.execute();
    QVariantList row;
    if (q.next())
        for (int c = 0; c < q.columnCount(); ++c)
            row << q.value(c);
    q.close();
    return row;
}

// While it lives, the lines of one batch are written without each line
// reading the batch's header again to see whether it has been posted: the
// caller has read the header locked in its unit and found it open, and the
// lock keeps it so until the unit ends. Named for the statements in between
// only; a batch found posted is never named, so its lines still refuse.
class OpenBatchLines {
public:
    // The members are initialised in the order they are declared, and m_transaction must be set
    // before the body runs because name() goes through it.
    OpenBatchLines(db::Transaction &Transaction, int BatchNo)
        : m_transaction(Transaction), m_named(isOpen(Transaction, BatchNo))
    {
        if (m_named)
            name(BatchNo);
    }
    ~OpenBatchLines()
    {
        if (!m_named)
            return;
        // A destructor must not let an exception out, least of all while another one is unwinding
        // the stack, when it would end the program.
        try {
            name(QVariant());
        } catch (...) {
            // The transaction is gone with its variables.
        }
    }
    OpenBatchLines(const OpenBatchLines &) = delete;
    OpenBatchLines &operator=(const OpenBatchLines &) = delete;

private:
    // A missing header counts as not open, and so does a status of exactly "Updated"; any other
    // status, an empty one included, is open.
    static bool isOpen(db::Transaction &Transaction, int BatchNo)
    {
        const QVariantList header = lockedHeader(
            Transaction,
            QStringLiteral("select PRICINGBATCHSTATUS from PRICINGBATCHUPDATE where PRICINGBATCHNO=:NO with lock"),
            BatchNo);
        return !header.isEmpty() && header.at(0).toString() != QLatin1String("Updated");
    }

    // Sets a context variable of the current transaction, which the database drops when the
    // transaction ends. A null BatchNo clears it, which is how the destructor takes the name back.
    // The select is only the vehicle for the function call, and its result is not needed.
    void name(const QVariant &BatchNo)
    {
        db::selectValue(core::companyDatabase(),
                        QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'PRICINGBATCH_OPEN', "
                                       "cast(:NO as integer)) from rdb$database"),
                        {{QStringLiteral("NO"), BatchNo}}, &m_transaction);
    }

    db::Transaction &m_transaction;
    const bool m_named;
};

// One stored line as the postings need it. The order of the members is the column order that
// tickedLines reads.
struct BatchLine {
    QString Code;
    db::Money NewPrice, NewPriceWithTax;
    db::Decimal Factor;
};

// Reads by position, so Sql must select code, new price, price with tax and factor in that order,
// and bind the header number as :NO. Which lines count is decided by Sql: the price batch filters
// on SELECTEDFORUPDATE, the file update takes them all. The whole list is read and the query
// closed before the caller starts writing.
QList<BatchLine> tickedLines(db::Transaction &Transaction, const QString &Sql, int Number)
{
    db::Query q(&core::companyDatabase(), Sql, &Transaction);
    q.setParam(QStringLiteral("NO"), Number);
    q.execute();
    QList<BatchLine> lines;
    while (q.next())
        lines << BatchLine{q.value(0).toString(), pricing::decimalOf(q.value(1)), pricing::decimalOf(q.value(2)),
                           pricing::decimalOf(q.value(3))};
    q.close();
    return lines;
}

// The base of a "Buy Price" or "Sell Price" batch's "Based On" value,
// matched without regard to case as the calculation methods are.
PriceBase basedOn(const QString &Method)
{
    // Both arrays are matched by index: "Last Cost" is entry 2 in each. A name added to one needs
    // its base at the same place in the other.
    static const QStringList names = {QStringLiteral("Std Sell Price"), QStringLiteral("Std Buy Price"),
                                      QStringLiteral("Last Cost"), QStringLiteral("Average Cost"),
                                      QStringLiteral("Standard Cost")};
    static const PriceBase bases[] = {PriceBase::StdSellPrice, PriceBase::StdBuyPrice, PriceBase::LastCost,
                                      PriceBase::AverageCost, PriceBase::StandardCost};
    const int i = common::IndexOfText(Method.trimmed(), names);
    return i < 0 ? PriceBase::None : bases[i];
}

} // namespace

// The rule's text serves only to choose the percentage calculation. The base it works on is the
// value passed in, so a batch based on a cost or on the buy price goes through the same rule.
// Rounding to the step comes last.
db::Money BatchLineNewPrice(const db::Money &Base, const db::Decimal &PercentChange, const db::Money &Step,
                            RoundStyle Style)
{
    return RoundToNearestAmount(ApplyPriceRule(QStringLiteral("Std Sell Price + (%Value)"), PercentChange, Base), Step,
                                Style);
}

// The method names its own base, which is looked up in Bases. A method without a base is
// calculated from 0 and depends on Factor alone.
db::Money BatchLevelLineNewPrice(const QString &Method, const db::Decimal &Factor, const ItemPriceBases &Bases,
                                 const db::Money &Step, RoundStyle Style)
{
    const PriceBase base = PriceMethodBase(PriceMethodIndex(Method));
    return RoundToNearestAmount(ApplyPriceRule(Method, Factor, base == PriceBase::None ? db::Money(0) : Bases.of(base)),
                                Step, Style);
}

// Brings the net and the tax-inclusive price of a line into step after an edit, with the previous
// values telling which one changed. A changed net price recalculates the inclusive one, and if
// that differs from its previous value the net price is derived back from it. If only the
// inclusive price changed, the first test is skipped and the net price follows it. If both
// changed, the net price wins. For a new line there are no previous values and both steps run.
void ApplyBatchLineTaxRules(const QString &TaxGroup, const std::optional<db::Money> &PreviousPrice,
                            const std::optional<db::Money> &PreviousPriceWithTax, db::Money &NewPrice,
                            db::Money &NewPriceWithTax)
{
    if (!PreviousPrice || !(*PreviousPrice == NewPrice))
        NewPriceWithTax = ReturnPriceWithTax(QStringLiteral("Nett"), TaxGroup, NewPrice);
    // Must come second, because it compares the inclusive price as the first step may just have
    // set it.
    if (!PreviousPriceWithTax || !(*PreviousPriceWithTax == NewPriceWithTax))
        NewPrice = ReturnPriceWithTax(QStringLiteral("IncTax"), TaxGroup, NewPriceWithTax);
}

// The display figures of a line. With an old price of 10, a new one of 12 and a reference of 6,
// the difference is 2, the change is 2 * 100 / 10 = 20 percent and the margin is (12 - 6) * 100 /
// 12 = 50 percent.
BatchLineFigures BatchLineCalculatedFigures(const QString &UpdateType, const db::Money &NewPrice,
                                            const db::Money &OldPrice, const db::Money &ReferenceValue)
{
    BatchLineFigures f;
    // A new price of 0 gives default figures, and this also keeps the margin below from dividing
    // by 0.
    if (NewPrice.isZero())
        return f;
    const db::Decimal hundred(100);
    f.ValueDiff = (NewPrice - OldPrice).rounded(2);
    // Rounded to a whole percent; with an old price of 0 there is nothing to compare with, so the
    // change is reported as 0.
    f.ChangePercent = OldPrice.isZero() ? db::Decimal(0) : ((NewPrice - OldPrice) * hundred / OldPrice).rounded(0);
    if (UpdateType == QLatin1String("Sell Price") || UpdateType == QLatin1String("Specific Level"))
        f.Margin = ((NewPrice - ReferenceValue) * hundred / NewPrice).rounded(2);
    return f;
}

// Fills an empty batch with one line for each code in its ranges and returns how many were made.
// The work goes in three steps: collect the distinct pairs of base value and tax group, price each
// pair once into PRICINGBATCHPRICES, then join the codes to those prices in a single insert. A
// missing header or a batch that already has lines gives 0 and changes nothing.
int GenerateBatchPriceLines(int BatchNo)
{
    db::Database &database = core::companyDatabase();
    const QVariantList header = lockedHeader(
        writeTransaction(),
        QStringLiteral("select PRICINGBATCHSTATUS, ITEMORDESCRIPTOR, UPDATETYPE, PRICEFACTOR, CALCULATIONMETHOD, "
                       "NEARESTAMOUNT, FROMCODE, TOCODE, FROMCATEGORY, TOCATEGORY, FROMSUBCATEGORY, TOSUBCATEGORY, "
                       "FROMPRICEGROUP, TOPRICEGROUP from PRICINGBATCHUPDATE where PRICINGBATCHNO=:NO"),
        BatchNo);
    if (header.isEmpty())
        return 0;
    if (db::selectValue(database, QStringLiteral("select first 1 1 from PRICINGBATCHUPDATELINES where PRICINGBATCHNO=:NO"),
                        {{QStringLiteral("NO"), BatchNo}}, &writeTransaction())
            .isValid())
        return 0;
    const bool isItem = header.at(1).toString() != QLatin1String("Descriptors");
    const QString updateType = header.at(2).toString();
    const db::Decimal factor = pricing::decimalOf(header.at(3));
    const QString method = header.at(4).toString();
    // Without a rounding amount the prices are rounded to the nearest 0.01.
    db::Money step = pricing::decimalOf(header.at(5));
    if (step.isZero())
        step = db::Decimal::parse(QStringLiteral("0.01"));
    const RoundStyle style = RoundStyleOf(CompanyRoundStyle());
    const bool buy = updateType == QLatin1String("Buy Price");
    const bool level = updateType == QLatin1String("Specific Level");

    // The codes of the ranges; every bound is a parameter.
    const QString master = isItem ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER");
    const QString code = isItem ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE");
    // The order follows the header's range columns, which start at index 6 as from/to pairs. For r
    // = 2, the subcategory, the bounds are columns 10 and 11.
    const QString ranged[] = {code, isItem ? QStringLiteral("ITEMCATEGORY") : QStringLiteral("DESCRIPTORCATEGORY"),
                              isItem ? QStringLiteral("ITEMSUBCATEGORY") : QStringLiteral("DESCRIPTORSUBCATEGORY"),
                              QStringLiteral("PRICINGGROUP")};
    QStringList conditions;
    QVariantMap params;
    for (int r = 0; r < 4; ++r) {
        const QString from = header.at(6 + 2 * r).toString();
        const QString to = header.at(7 + 2 * r).toString();
        // A blank bound leaves that side of the range open. The trim is for this test only, and
        // the bound is compared as it was stored.
        if (!from.trimmed().isEmpty()) {
            conditions << QStringLiteral("M.") + ranged[r] + QStringLiteral(">=:FROM%1").arg(r);
            params.insert(QStringLiteral("FROM%1").arg(r), from);
        }
        if (!to.trimmed().isEmpty()) {
            conditions << QStringLiteral("M.") + ranged[r] + QStringLiteral("<=:TO%1").arg(r);
            params.insert(QStringLiteral("TO%1").arg(r), to);
        }
    }
    const QString table = QStringLiteral(" from ") + master + QStringLiteral(" M");
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // With no bounds at all the condition is empty and every code of the master table is taken.
    const QString from = table + where;

    // A line's new price follows from one value of its code, the base of the
    // batch's rule, and its tax group: each pair of them among the codes is
    // priced once by the rules of the lines page, and the lines are then
    // made from the priced pairs in one statement.
    const PriceBase base = level ? PriceMethodBase(PriceMethodIndex(method)) : basedOn(method);
    // Gives the master column that holds a base. The empty result for None never reaches a
    // statement, because baseValue uses a constant 0 in that case.
    const auto column = [](PriceBase Base) {
        switch (Base) {
        case PriceBase::StdSellPrice: return QStringLiteral("STDSELLPRICE");
        case PriceBase::StdBuyPrice: return QStringLiteral("STDBUYPRICE");
        case PriceBase::LastCost: return QStringLiteral("LASTCOST");
        case PriceBase::AverageCost: return QStringLiteral("AVERAGECOST");
        case PriceBase::StandardCost: return QStringLiteral("STANDARDCOST");
        case PriceBase::None: break;
        }
        return QString();
    };
    // A missing value counts as 0, as the lines page reads it.
    const QString baseValue = base == PriceBase::None ? QStringLiteral("cast(0 as numeric(18,4))")
                                                      : QStringLiteral("coalesce(M.%1, 0)").arg(column(base));
    // This expression and baseValue are used both to group the codes and to join them to the
    // prices. They have to stay the same in both places and free of nulls, since null = null is
    // not true in SQL and such a code would lose its line.
    const QString taxGroup = QStringLiteral("coalesce(M.TAXGROUP, '')");
    // Binds the range bounds for both statements that carry the where clause; their other
    // parameters are set separately.
    const auto run = [&](db::Query &q) {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
    };

    db::UnitOfWork unit(&writeTransaction());
    db::Transaction &t = *unit.transaction();
    struct Pair {
        db::Money base;
        QString taxGroup;
    };
    QList<Pair> pairs;
    int count = 0; // the codes of the ranges
    {
        // Five codes, three with base 10 and two with base 20 in the same tax group, come back as
        // two pairs with counts 3 and 2, so count ends at 5.
        db::Query q(&database,
                    QStringLiteral("select %1, %2, count(*)").arg(baseValue, taxGroup) + from +
                        QStringLiteral(" group by 1, 2"),
                    &t);
        run(q);
        while (q.next()) {
            pairs << Pair{pricing::decimalOf(q.value(0)), q.value(1).toString()};
            count += q.value(2).toInt();
        }
        q.close();
    }
    core::ShowProgress(QStringLiteral("Generating Batch Data..."), count, false);
    // Closes the progress display on every way out of the function, exceptions included.
    struct Hide {
        ~Hide() { core::HideProgress(); }
    } hide;
    // Emptied by each commit; a generation inside a caller's longer unit
    // must not meet the prices of an earlier one.
    db::execSql(database, QStringLiteral("delete from PRICINGBATCHPRICES"), {}, &t);
    db::Query price(&database,
                    QStringLiteral("insert into PRICINGBATCHPRICES (BASEVALUE, TAXGROUP, NEWPRICE, NEWPRICEWITHTAX) "
                                   "values (:BASEVALUE, :TAXGROUP, :NEWPRICE, :NEWPRICEWITHTAX)"),
                    &t);
    // Many pairs share a price; the tax of a price in a group is asked of
    // the database once.
    QHash<QString, std::pair<db::Money, db::Money>> taxed;
    // Counts priced pairs for the progress bar, scaled to the number of lines. With 1000 codes in
    // 499 pairs, the update after 250 pairs shows 1000 * 250 / 500 = 500. The product is taken in
    // 64 bits so that a large batch does not overflow, and the added 1 keeps the bar short of full
    // until the lines exist.
    int priced = 0;
    for (const Pair &pair : std::as_const(pairs)) {
        ItemPriceBases bases;
        // Every base gets the pair's value, because the query has already selected the one column
        // the rule uses. Whichever base the method then looks up, it finds this value.
        bases.StdSellPrice = bases.StdBuyPrice = bases.LastCost = bases.AverageCost = bases.StandardCost = pair.base;
        db::Money newPrice = level ? BatchLevelLineNewPrice(method, factor, bases, step, style)
                                   : BatchLineNewPrice(pair.base, factor, step, style);
        // A new line is saved through the line rules, as an edited one is.
        db::Money withTax;
        // Built before the tax rules run, as they may change newPrice. Normalizing makes 10.5 and
        // 10.50 the same key.
        const QString key = pair.taxGroup + QLatin1Char('|') + newPrice.normalized().toString();
        const auto known = taxed.constFind(key);
        if (known != taxed.cend()) {
            // The net price is taken from the cache as well, since the tax rules derive it back
            // from the inclusive price and it can differ from the one in the key.
            newPrice = known->first;
            withTax = known->second;
        } else {
            ApplyBatchLineTaxRules(pair.taxGroup, std::nullopt, std::nullopt, newPrice, withTax);
            taxed.insert(key, {newPrice, withTax});
        }
        price.setParam(QStringLiteral("BASEVALUE"), QVariant::fromValue(pair.base));
        price.setParam(QStringLiteral("TAXGROUP"), pair.taxGroup);
        price.setParam(QStringLiteral("NEWPRICE"), QVariant::fromValue(newPrice));
        price.setParam(QStringLiteral("NEWPRICEWITHTAX"), QVariant::fromValue(withTax));
        price.execute();
        // The bar stands for the lines; the pricing takes its share of them.
        if (++priced % 250 == 0)
            core::UpdateProgress(int(qint64(count) * priced / (pairs.size() + 1)));
    }
    price.close();

    // A buy batch shows the last cost as reference and the standard buy price as old price. The
    // other types show the standard buy and sell prices, and this includes "Specific Level", whose
    // old price is therefore not that of the level.
    const QString reference = buy ? QStringLiteral("LASTCOST") : QStringLiteral("STDBUYPRICE");
    const QString old = buy ? QStringLiteral("STDBUYPRICE") : QStringLiteral("STDSELLPRICE");
    // Each code meets exactly one priced pair, because the pairs are distinct, so the join neither
    // doubles nor drops a code. The lines start with SELECTEDFORUPDATE 0, and posting passes them
    // over until they are ticked.
    db::Query lines(
        &database,
        QStringLiteral("insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, SELECTEDFORUPDATE, LINECODE, LINEDESCRIPTION, "
                       "LINEUNIT, REFERENCEVALUE, OLDPRICE, PRICEFACTOR, NEWPRICE, NEWPRICEWITHTAX) "
                       "select cast(:BATCHNO as integer), 0, M.%1, M.%2, M.%3, coalesce(M.%4, 0), coalesce(M.%5, 0), "
                       "cast(:PRICEFACTOR as double precision), P.NEWPRICE, P.NEWPRICEWITHTAX")
                .arg(code, isItem ? QStringLiteral("ITEMDESCRIPTION") : QStringLiteral("DESCRIPTORDESCRIPTION"),
                     isItem ? QStringLiteral("ITEMUNIT") : QStringLiteral("DESCRIPTORUNIT"), reference, old) +
            table + QStringLiteral(" join PRICINGBATCHPRICES P on P.BASEVALUE = %1 and P.TAXGROUP = %2").arg(baseValue, taxGroup) +
            where + QStringLiteral(" order by M.") + code,
        &t);
    lines.setParam(QStringLiteral("BATCHNO"), BatchNo);
    // Only a level batch keeps a factor on its lines, where posting reads it; for the other types
    // the column stays null.
    lines.setParam(QStringLiteral("PRICEFACTOR"), level ? QVariant(factor.toDouble()) : QVariant());
    // Compared with count after the insert. If 1000 codes were counted and 998 lines made, the
    // exception comes before the commit and no partial batch is kept.
    int made = 0;
    {
        // Reads the status again, this time with the lock, right before the lines are written. The
        // inner block ends the naming as soon as the statement is done.
        const OpenBatchLines open(t, BatchNo);
        run(lines);
        made = lines.rowsAffected();
        lines.close();
    }
    // Every code of the ranges has its line, or none has.
    if (made != count)
        throw core::RecordRefused(
            QStringLiteral("The batch's lines could not be made: %1 of %2 codes were priced").arg(made).arg(count));
    core::UpdateProgress(made);
    unit.commit();
    return made;
}

// Carries the ticked lines into the master or level tables and closes the batch. A number without
// a header is ignored, while a batch already posted raises RecordRefused before any price is
// touched.
void PostPricingBatch(int BatchNo)
{
    db::UnitOfWork unit(&writeTransaction());
    db::Transaction &t = *unit.transaction();
    // The lock is taken before the status is tested. Without it two postings could both read an
    // open status and both write their prices.
    const QVariantList header = lockedHeader(
        t,
        QStringLiteral("select PRICINGBATCHSTATUS, UPDATETYPE, ITEMORDESCRIPTOR, PRICELEVEL, CALCULATIONMETHOD, "
                       "INSERTPRICELEVEL from PRICINGBATCHUPDATE where PRICINGBATCHNO=:NO with lock"),
        BatchNo);
    if (header.isEmpty())
        return;
    if (header.at(0).toString() == QLatin1String("Updated"))
        throw core::RecordRefused(kAlreadyPosted);
    const QString updateType = header.at(1).toString();
    const bool isItem = header.at(2).toString() != QLatin1String("Descriptors");
    const QString level = header.at(3).toString();
    const QString method = header.at(4).toString();
    const bool insertMissing = header.at(5).toInt() != 0;
    // Read in the order of SYSUNIQUEID, which fixes the outcome when a code has several ticked
    // lines: the last one written stays.
    const QList<BatchLine> lines = tickedLines(
        t,
        QStringLiteral("select LINECODE, NEWPRICE, NEWPRICEWITHTAX, PRICEFACTOR from PRICINGBATCHUPDATELINES "
                       "where PRICINGBATCHNO=:NO and SELECTEDFORUPDATE=1 order by SYSUNIQUEID"),
        BatchNo);
    // A level line stores the rule, that is the batch's method with the line's own factor, and not
    // the calculated NEWPRICE. Whether a code without a row of the level gets one depends on the
    // header's INSERTPRICELEVEL.
    for (const BatchLine &line : lines) {
        if (updateType == QLatin1String("Buy Price"))
            UpdateStandardPrice(line.Code, t, false, line.NewPrice, db::Money(0), isItem);
        else if (updateType == QLatin1String("Sell Price"))
            UpdateStandardPrice(line.Code, t, true, line.NewPrice, line.NewPriceWithTax, isItem);
        else if (updateType == QLatin1String("Specific Level"))
            SaveSellPriceLevelRow(line.Code, level, method, line.Factor, t, insertMissing, isItem);
    }
    // Runs in the same unit as the prices, so the status and the prices become visible together,
    // and a posting waiting on the lock then finds "Updated".
    db::execSql(core::companyDatabase(),
                QStringLiteral("update PRICINGBATCHUPDATE set PRICINGBATCHSTATUS='Updated', "
                               "PRICINGBATCHDATE=current_date where PRICINGBATCHNO=:NO"),
                {{QStringLiteral("NO"), BatchNo}}, &t);
    unit.commit();
}

// Ticks or unticks lines of a batch. An empty LineIds means all lines, so a caller with nothing
// chosen must not call this expecting no change.
void SetPricingBatchLinesSelected(int BatchNo, bool Selected, const QList<qint64> &LineIds)
{
    db::UnitOfWork unit(&writeTransaction());
    db::Transaction &t = *unit.transaction();
    // A line already ticked (or unticked) is left as it is: de-selecting a
    // few ticked lines of a large batch rewrites those lines only.
    const QString set = QStringLiteral("update PRICINGBATCHUPDATELINES set SELECTEDFORUPDATE=:SELECTED "
                                       "where PRICINGBATCHNO=:NO and SELECTEDFORUPDATE is distinct from :SELECTED");
    if (LineIds.isEmpty()) {
        const OpenBatchLines open(t, BatchNo);
        db::execSql(core::companyDatabase(), set,
                    {{QStringLiteral("SELECTED"), Selected ? 1 : 0}, {QStringLiteral("NO"), BatchNo}}, &t);
    } else {
        // The ids travel as parameters, a slice per statement.
        constexpr int kSlice = 500;
        // 1200 ids make three statements of 500, 500 and 200. The batch number stays in the
        // condition, so an id that belongs to another batch matches nothing.
        for (qsizetype from = 0; from < LineIds.size(); from += kSlice) {
            QStringList marks;
            QVariantMap params{{QStringLiteral("SELECTED"), Selected ? 1 : 0}, {QStringLiteral("NO"), BatchNo}};
            for (qsizetype i = from; i < qMin(from + kSlice, LineIds.size()); ++i) {
                // Numbered from 0 again in each slice, so full slices share one statement text and
                // differ only in their values.
                const QString name = QStringLiteral("ID%1").arg(i - from);
                marks << QLatin1Char(':') + name;
                params.insert(name, LineIds.at(i));
            }
            db::execSql(core::companyDatabase(),
                        set + QStringLiteral(" and SYSUNIQUEID in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                        params, &t);
        }
    }
    unit.commit();
}

// Posts every line of a file update, as these lines have no tick. The header is locked and tested
// as in PostPricingBatch, and the status is set last in the same unit.
void PostPricingFileUpdate(int UpdateNo)
{
    db::UnitOfWork unit(&writeTransaction());
    db::Transaction &t = *unit.transaction();
    const QVariantList header = lockedHeader(
        t,
        QStringLiteral("select PRICINGUPDATESTATUS, UPDATETYPE, ITEMORDESCRIPTOR, MATCHEDTOCODE, MATCHEDSUPPLIER "
                       "from PRICINGFILEUPDATE where PRICINGUPDATENO=:NO with lock"),
        UpdateNo);
    if (header.isEmpty())
        return;
    if (header.at(0).toString() == QLatin1String("Updated"))
        throw core::RecordRefused(kAlreadyPosted);
    // Anything but an exact "Sell Price" is posted as a buy price.
    const bool isBuy = header.at(1).toString() != QLatin1String("Sell Price");
    const bool isItem = header.at(2).toString() != QLatin1String("Descriptors");
    // A named supplier's buy row follows the buy price, whichever way the
    // file's codes were matched.
    const QString supplier = header.at(4).toString();
    // The two constant zeros fill the places of the price with tax and the factor, which file
    // lines do not carry but tickedLines reads.
    const QList<BatchLine> lines = tickedLines(
        t,
        QStringLiteral("select LINECODE, NEWPRICE, 0, 0 from PRICINGFILEUPDATELINES where PRICINGUPDATENO=:NO "
                       "order by SYSUNIQUEID"),
        UpdateNo);
    for (const BatchLine &line : lines) {
        UpdateStandardPrice(line.Code, t, !isBuy, line.NewPrice, db::Money(0), isItem);
        // This comes on top of the standard buy price, and only for a supplier that already has a
        // buy row for the code.
        if (isBuy && !supplier.trimmed().isEmpty())
            UpdateSupplierBuyPrice(line.Code, supplier, t, line.NewPrice, isItem);
    }
    db::execSql(core::companyDatabase(),
                QStringLiteral("update PRICINGFILEUPDATE set PRICINGUPDATESTATUS='Updated', "
                               "PRICINGUPDATEDATE=current_date where PRICINGUPDATENO=:NO"),
                {{QStringLiteral("NO"), UpdateNo}}, &t);
    unit.commit();
}

// Matches the rows of a price file to items or descriptors and stores a line for each price that
// differs. The return value is the number of lines made, which can be lower than the number of
// rows. It is 0 when the header is missing, the file is empty or the update already has lines.
int GeneratePriceFileLines(int UpdateNo, const QList<PriceFileRow> &Rows)
{
    db::Database &database = core::companyDatabase();
    db::UnitOfWork unit(&writeTransaction());
    db::Transaction &t = *unit.transaction();
    const QVariantList header = lockedHeader(
        t,
        QStringLiteral("select PRICINGUPDATESTATUS, UPDATETYPE, ITEMORDESCRIPTOR, MATCHEDTOCODE, MATCHEDSUPPLIER "
                       "from PRICINGFILEUPDATE where PRICINGUPDATENO=:NO"),
        UpdateNo);
    if (header.isEmpty() || Rows.isEmpty())
        return 0;
    if (header.at(0).toString() == QLatin1String("Updated"))
        throw core::RecordRefused(kAlreadyPosted);
    if (db::selectValue(database, QStringLiteral("select first 1 1 from PRICINGFILEUPDATELINES where PRICINGUPDATENO=:NO"),
                        {{QStringLiteral("NO"), UpdateNo}}, &t)
            .isValid())
        return 0;
    const bool isSell = header.at(1).toString() == QLatin1String("Sell Price");
    const bool isItem = header.at(2).toString() != QLatin1String("Descriptors");
    const bool bySupplier = header.at(3).toString() == QLatin1String("Suppliers Code");
    const QString supplier = header.at(4).toString();

    // The file's rows, in their order, then every line in one statement.
    db::Query stage(&database,
                    QStringLiteral("insert into PRICINGFILEIMPORT (ROWNO, MATCHCODE, NEWPRICE) "
                                   "values (:ROWNO, :MATCHCODE, :NEWPRICE)"),
                    &t);
    // The position in the file is kept as ROWNO, because a table has no order of its own and the
    // lines are to follow the file.
    for (qsizetype r = 0; r < Rows.size(); ++r) {
        stage.setParam(QStringLiteral("ROWNO"), int(r));
        // Upper case here pairs with the upper() calls of the insert, so codes match without
        // regard to case.
        stage.setParam(QStringLiteral("MATCHCODE"), Rows.at(r).code.toUpper());
        stage.setParam(QStringLiteral("NEWPRICE"), QVariant::fromValue(Rows.at(r).newPrice));
        stage.execute();
    }
    stage.close();
    const QString master = isItem ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER");
    const QString code = isItem ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE");
    const QString description = isItem ? QStringLiteral("ITEMDESCRIPTION") : QStringLiteral("DESCRIPTORDESCRIPTION");
    const QString unitColumn = isItem ? QStringLiteral("ITEMUNIT") : QStringLiteral("DESCRIPTORUNIT");
    const QString price = isSell ? QStringLiteral("STDSELLPRICE") : QStringLiteral("STDBUYPRICE");
    // Matched to a supplier, the file's code is the supplier's own: the
    // code is that of the supplier's first buy row under it.
    const QString matched =
        bySupplier ? QStringLiteral("(select first 1 upper(B.%1) from %2 B where B.SUPPLIER = :SUPPLIER "
                                    "and upper(B.SUPPLIERCODE) = I.MATCHCODE order by B.SYSUNIQUEID)")
                         .arg(code, isItem ? QStringLiteral("ITEMBUYPRICES") : QStringLiteral("DESCRIPTORBUYPRICES"))
                   : QStringLiteral("I.MATCHCODE");
    // The inner join drops rows whose code is not found, including those the supplier lookup
    // leaves null, and "is distinct from" drops unchanged prices while keeping codes that had
    // none. For an old price of 10 and a new one of 12 the percentage is (10 - 12) * 100 / 10 * -1
    // = 20. It is null when the old price is missing or not above 0, which also avoids a division
    // by 0.
    const QString lines =
        QStringLiteral(
            "insert into PRICINGFILEUPDATELINES (PRICINGUPDATENO, LINECODE, LINEDESCRIPTION, LINEUNIT, OLDPRICE, "
            "NEWPRICE, PERCENTCHANGE) "
            "select :NO, M.%1, M.%2, M.%3, M.%4, I.NEWPRICE, "
            "iif(M.%4 > 0, round((M.%4 - I.NEWPRICE) * 100 / M.%4, 2) * -1, null) "
            "from (select I.ROWNO, I.NEWPRICE, %5 as MATCHCODE from PRICINGFILEIMPORT I) I "
            "join %6 M on upper(M.%1) = I.MATCHCODE "
            "where M.%4 is distinct from I.NEWPRICE "
            "order by I.ROWNO")
            .arg(code, description, unitColumn, price, matched, master);
    // SUPPLIER is bound only when the lookup by supplier code is part of the statement, as the
    // direct match has no such parameter.
    QVariantMap params{{QStringLiteral("NO"), UpdateNo}};
    if (bySupplier)
        params.insert(QStringLiteral("SUPPLIER"), supplier);
    const int made = db::execSql(database, lines, params, &t);
    unit.commit();
    return made;
}

} // namespace items
