// The till's line work on a company of 10,000 items with 50,000 bar codes:
//
// - 100 consecutive scans, each to a saved, priced line shown in the grid:
//   the code resolved (RETURN_POSCODES), the line filled from the item, the
//   price engine and the till's rules, the line posted, the order pricing
//   (GET_ORDERPRICING) and the header read again; the median per scan, and
//   its ratio to the same statements run plain (the procedure, the item
//   read, the engine call, the insert, the order pricing and the header
//   read, each scan committed);
// - 100 presses on the touch pad, each a mouse press on a button that
//   rings up two of an item by its bar code and saves the line, run as the
//   sale screen runs a press (the line added, the code resolved, applied
//   and priced, priced again for the quantity, posted, the order pricing
//   and the header read); the median per press and its ratio to the same
//   statements run plain (the engine at both quantities);
// - on a sale of 300 lines, Ctrl+D "Discount every Line with new Discount"
//   and the re-pricing after a change of customer, each against plain
//   updates of the same lines with the same engine calls and the same
//   statements after each save, one commit per line;
// - F12 to a committed "Invoiced" sale (the posting and the status): a
//   20-line sale with two payments and a 300-line sale with twelve, each
//   against the same inserts, stock movements, posted marks and payment
//   application run as plain statements in one transaction.
//
//     pos_bench                embedded

#include "benchsupport.h"

#include "common/generators.h"
#include "core/maindm.h"
#include "core/progress.h"
#include "core/progress.h"
#include "documents/pickers.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "pos/poslinerules.h"
#include "pos/pospricing.h"
#include "pos/pospostpaidsale.h"
#include "pos/postouchpad.h"
#include "platform/ui/touchpad.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

constexpr int kItems = 10000;
constexpr int kExtraBarcodesPerItem = 4; // with the item's own: 50,000
constexpr int kScans = 100;
constexpr int kBigSale = 300;
constexpr int kBatchRuns = 5;

// Runs as two transactions, since the index statistics in the second are to be taken from the bar
// codes and items that the first has committed. bench::fillCompany calls it before the module is
// attached to the company.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Rows come before the rows that name them: tax codes before the default and the matrix,
        // the price level before its customer, the customers before the sales. CASH has no tax
        // group or price level. Harbour Marine has both, so a change from CASH to it moves a line
        // from GST to EXP, which benchOn checks after the re-pricing.
        for (const char *sql : {
                 "update SALESRULES set DEACTIVATEORDERPRICINGMATRIX = 0",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('EXP', 0)",
                 "update SYSTEMMASTER set DEFAULTTAXCODE = 'GST'",
                 "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                 "values ('EXPORT', 'GOODS', 'EXP', '2000-01-01')",
                 "insert into PRICELEVELS (PRICELEVEL) values ('TRADE')",
                 "insert into CUSTOMERMASTER (CUSTOMER) values ('CASH')",
                 "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, TAXGROUP) values ('Harbour Marine', 'TRADE', "
                 "'EXPORT')",
                 "insert into POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, BILLINGCUSTOMER, DELIVERYCUSTOMER, "
                 "COMPANYSITE, ORDERSTYLE, SALESMODE) values ('SCAN', current_date, 'Planned', 'CASH', 'CASH', "
                 "'Head Office', 'Invoice', 'Retail')",
                 "insert into POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, BILLINGCUSTOMER, DELIVERYCUSTOMER, "
                 "COMPANYSITE, ORDERSTYLE, SALESMODE) values ('PLAIN', current_date, 'Planned', 'CASH', 'CASH', "
                 "'Head Office', 'Invoice', 'Retail')",
                 "insert into POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, BILLINGCUSTOMER, DELIVERYCUSTOMER, "
                 "COMPANYSITE, ORDERSTYLE, SALESMODE) values ('BIG', current_date, 'Planned', 'CASH', 'CASH', "
                 "'Head Office', 'Invoice', 'Retail')",
             })
            db::execSql(d, QString::fromLatin1(sql), {}, &t);
        // Prices with and without tax, a cost and a group; a tenth of the
        // items with a trade price.
        db::execSql(d,
                    QStringLiteral("update ITEMMASTER set ITEMUNIT = 'EA', STDSELLPRICE = 10 + MOD(SYSUNIQUEID, 90), "
                                   "STDSELLPRICEINCTAX = (10 + MOD(SYSUNIQUEID, 90)) * 1.15, STANDARDCOST = 6, "
                                   "TAXGROUP = 'GOODS'"),
                    {}, &t);
        // Picks the items whose SYSUNIQUEID divides by ten; the rest have no row for the TRADE
        // level.
        db::execSql(d,
                    QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                                   "select ITEMCODE, 'TRADE', 'Std Cost + (%Value)', 40 from ITEMMASTER "
                                   "where MOD(SYSUNIQUEID, 10) = 0"),
                    {}, &t);
        // One block run in the server writes the 40,000 bar codes, in place of as many single
        // inserts from here. Item 101 with K = 2 gets 772000000101. barcodeOf builds the same
        // text, so the two patterns must change together.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; BEGIN "
                                   "WHILE (I <= %1) DO BEGIN K = 1; WHILE (K <= %2) DO BEGIN "
                                   "INSERT INTO ITEMBARCODES (ITEMCODE, ITEMBARCODE, ITEMUNIT) VALUES ("
                                   "'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), "
                                   "'77' || :K || LPAD(CAST(:I AS VARCHAR(10)), 9, '0'), 'EA'); K = K + 1; END "
                                   "I = I + 1; END END")
                        .arg(kItems)
                        .arg(kExtraBarcodesPerItem),
                    {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Firebird does not keep an index's selectivity up to date as rows are added; it is worked
        // out again on this statement. Without it the optimizer would plan the bar code lookups
        // from figures older than the load.
        for (const char *index : {"ITEMBARCODES_KEY", "ITEMMASTER_BARCODE"})
            db::execSql(d, QStringLiteral("SET STATISTICS INDEX ") + QLatin1String(index), {}, &t);
    });
}

// The header and lines of a sale as the sale screen holds them, the lines
// shown in a grid.
struct Sale {
    // Opens the header and lines of a sale that must already be committed, then shows the lines in
    // a real grid, so that the timed work carries the cost of keeping a visible view up to date.
    Sale(core::TdmModule &dm, const QString &Number)
        : header(dm.IBDatabase), lines(dm.IBDatabase)
    {
        // One row is expected here, so no order is given; the lines below are ordered by
        // LINENUMBER.
        open(dm, header, QStringLiteral("POSHEADER"), Number, QString());
        // Lines appended later take their SYSUNIQUEID from this generator. The key matters before
        // the save as well as after it, because save() finds the line again by it.
        lines.setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
        open(dm, lines, QStringLiteral("POSLINES"), Number, QStringLiteral(" order by LINENUMBER"));
        view = grid.addTableView(QStringLiteral("DBViewPOSLines"));
        for (const char *c : {"LINECODE", "LINEDESCRIPTION", "ORDERQTY", "ORDERUNITPRICE", "DISCOUNTPERCENT",
                              "EXTENDEDNETTPRICE"})
            view->addColumn(QLatin1String(c), QLatin1String(c));
        view->setDataSet(&lines);
        grid.resize(1000, 500);
        grid.show();
        // Lets the grid do its first layout and paint now, so that this cost does not fall into
        // the first timed scan or press.
        QCoreApplication::processEvents();
    }

    // A dataset over the sale's rows of Table, written back by their key.
    static void open(core::TdmModule &dm, db::SqlDataSet &DataSet, const QString &Table, const QString &Number,
                     const QString &Order)
    {
        // Reads and writes go through separate transactions of the module. Code that changes the
        // sale behind these datasets, such as makeBigSale, therefore commits its own transaction
        // and then commits ReadTransaction, retaining it.
        DataSet.setTransaction(dm.ReadTransaction);
        DataSet.setUpdateTransaction(dm.WriteTransaction);
        // Both places are filled by one arg call. An empty Order, as for the header, leaves the
        // statement ending at the SALENUMBER condition.
        DataSet.setSelectSql(QStringLiteral("select * from %1 where SALENUMBER = :SALENUMBER%2").arg(Table, Order));
        DataSet.setParam(QStringLiteral("SALENUMBER"), Number);
        DataSet.setUpdateTable(Table);
        // Updates find their row by SYSUNIQUEID, so the line number and the code of a line can
        // change without the row being lost.
        DataSet.setKeyFields({QStringLiteral("SYSUNIQUEID")});
        DataSet.open();
    }

    // The screen's save of a line: posted, the order pricing, the header
    // read again.
    void save()
    {
        // One stopwatch is restarted between the three steps, and the times are added to savePhase
        // rather than stored, so the totals run over the life of the Sale.
        QElapsedTimer p;
        p.start();
        // Taken while the line is still the current one; the refresh below reads the rows again,
        // and this key is what leads back to the line.
        const QVariant key = lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        lines.post();
        savePhase[0] += bench::msSince(p);
        p.restart();
        // The lines are read again when the order pricing reports true, and the cursor is then put
        // back so that save() ends on the line it began on. On false the rows in hand stand and a
        // full read of the sale is spared.
        if (pos::RefreshOrderPricing(header)) {
            lines.refresh();
            lines.locate(QStringLiteral("SYSUNIQUEID"), key);
        }
        savePhase[1] += bench::msSince(p);
        p.restart();
        // The sale's totals are kept by the database as lines are written (makePaidSale reads
        // SALETOTALAMOUNT after doing no more than insert lines), so the header in memory is out
        // of date until its row is read again. It comes after the order pricing, which may change
        // the lines once more.
        header.refreshRecord();
        savePhase[2] += bench::msSince(p);
    }
    // Summed milliseconds of save(): the post, the order pricing with any re-read of the lines,
    // and the header. scansThroughTill divides them by the number of scans.
    double savePhase[3] = {0, 0, 0};

    // Declared before the grid on purpose of lifetime: members are destroyed in reverse order, so
    // the grid and its view go before the datasets they show.
    db::SqlDataSet header;
    db::SqlDataSet lines;
    ui::TGrid grid{QStringLiteral("cxGridPOSLines")};
    ui::TGridDBTableView *view = nullptr;
    // Handed by reference to the pricing routines, so what they keep in it carries over from one
    // line of this sale to the next, and a new Sale starts fresh.
    pos::PosPricingState state;
};

// Gives one of the four extra bar codes that fill() wrote for an item, picked by the item number.
// Item 101: 1 + 101 % 4 = 2, then nine digits, so 772000000101. Item must lie between 1 and kItems
// or the code resolves to nothing.
QString barcodeOf(int Item)
{
    return QStringLiteral("77%1%2").arg(1 + Item % kExtraBarcodesPerItem).arg(Item, 9, 10, QLatin1Char('0'));
}

// The engine's figures for a line as the till prices it.
items::PriceLine engineLine(const QString &Code, const db::Decimal &Qty, const QString &Customer,
                            const QString &TaxCode, bool Override, int Kind, const db::Decimal &Discount,
                            const db::Money &CustomerPrice)
{
    // The line is both input and output of the engine: the fields set here are what it prices
    // from, and PriceLineDetails then fills in the net price, tax and extended figures of the same
    // object. The inputs must therefore be complete before the call.
    items::PriceLine e;
    e.CodeType = QStringLiteral("Item Code");
    // Override and Kind say whether price and discount count as entered by hand. New lines and the
    // re-pricing pass false and 0, the batch discount passes true and 1.
    e.PriceEntered = Override;
    e.DiscountEntered = Kind;
    // An empty QTime with a valid date gives midnight, so lines priced on the same day carry the
    // same price date whatever the hour.
    e.PriceDate = QDateTime(QDate::currentDate(), QTime());
    e.Customer = Customer;
    e.Code = Code;
    e.Unit = QStringLiteral("EA");
    e.Quantity = Qty;
    e.TaxCode = TaxCode;
    e.CustomerPrice = CustomerPrice;
    e.DiscountPercent = Discount;
    items::PriceLineDetails(e);
    return e;
}

// What the screen runs after each line save, as plain statements: the
// order pricing of the sale and its header read again.
void plainAfterSave(db::Database &d, const QString &Sale, const QString &Customer)
{
    // Callers commit the line first. The order pricing gets just the sale's number and customer,
    // no transaction, so it has to find the line in the database.
    items::RunOrderPricing(Sale, QStringLiteral("POS"), Customer, QDateTime(QDate::currentDate(), QTime()));
    // A read transaction begun after the order pricing, so the header it returns includes what
    // that pricing committed.
    db::Transaction read(&d, db::TransactionParams::read());
    db::Query h(&d, QStringLiteral("select * from POSHEADER where SALENUMBER = :S"), &read);
    h.setParam(QStringLiteral("S"), Sale);
    h.execute();
    // Fetches the row although nothing uses it; without the fetch the plain side would not bear
    // the full cost of reading the header.
    h.next();
    read.commit();
}

// The engine's figures as the parameters of a plain line write.
QVariantMap engineFigures(const items::PriceLine &e)
{
    // The keys are the parameter names of both the insert in plainLine and the update in
    // plainBatch, so renaming one means changing both statements. W is the unit price with tax: a
    // net 50 and a tax of 7.50 give 57.50.
    return {{QStringLiteral("P"), QVariant::fromValue(e.NetUnitPrice)},
            {QStringLiteral("T"), QVariant::fromValue(e.UnitTax)},
            {QStringLiteral("W"), QVariant::fromValue(e.NetUnitPrice + e.UnitTax)},
            {QStringLiteral("CP"), QVariant::fromValue(e.CustomerPrice)},
            {QStringLiteral("EN"), QVariant::fromValue(e.ExtendedPrice)},
            {QStringLiteral("ET"), QVariant::fromValue(e.ExtendedTax)},
            {QStringLiteral("EG"), QVariant::fromValue(e.ExtendedTotal)}};
}

// The scans through the till's routines: median ms per scan.
double scansThroughTill(core::TdmModule &dm)
{
    // Walks a new line through the same calls as the sale screen and times two things side by
    // side: the whole scan for the median, and its parts for the printed breakdown. The sale SCAN
    // must be empty at the start, as the count of lines at the end is compared with kScans.
    Sale sale(dm, QStringLiteral("SCAN"));
    std::vector<double> ms;
    const quint64 before = dm.IBDatabase->statementCounts().executed;
    // Slots by number: 0 defaults, 1 resolve, 2 apply, 3 price, 4 check, 5 save, 6 paint. Slot 3
    // of the statements stays at zero, because pricing runs inside the apply step and its
    // statements are counted there.
    std::vector<double> phase(7, 0.0);
    std::vector<quint64> statements(7, 0);
    for (int i = 0; i < kScans; ++i) {
        // The step of 97 gives a different item on each scan, from 101 to 9704. As 97 leaves 1
        // when divided by 4, the four bar code series also take turns.
        const QString code = barcodeOf(101 + i * 97);
        QElapsedTimer t;
        t.start();
        QElapsedTimer p;
        p.start();
        quint64 mark = dm.IBDatabase->statementCounts().executed;
        // Closes one phase: adds the time and the statements since the last lap to slot k, then
        // starts both measures again. The calls must follow the order of the work, as a skipped
        // lap would charge its cost to the next phase.
        const auto lap = [&](int k) {
            phase[size_t(k)] += bench::msSince(p);
            p.restart();
            statements[size_t(k)] += dm.IBDatabase->statementCounts().executed - mark;
            mark = dm.IBDatabase->statementCounts().executed;
        };
        // The defaults are written into the line just appended, so the append has to come first;
        // both are charged to phase 0.
        sale.lines.append();
        pos::SetNewPosLineDefaults(sale.lines, sale.header);
        lap(0);
        const QString resolved = pos::ResolvePosCode(code, false, nullptr);
        // An empty result means the code was not found. The run stops there, since a scan that
        // rings up nothing would lower the median.
        if (resolved.isEmpty())
            throw std::runtime_error("a scanned code was not found");
        lap(1);
        double priceMs = 0;
        // ApplyResolvedCode fills the line from the item and calls back when it is time to price
        // it. The pricing is timed inside the callback, so that it can be told apart from the
        // filling around it.
        pos::ApplyResolvedCode(sale.lines, sale.header, resolved, code, false, [&] {
            QElapsedTimer q;
            q.start();
            pos::PriceLine(sale.lines, sale.header, sale.state);
            priceMs = bench::msSince(q);
        });
        lap(2);
        // Lap 2 covered apply and pricing together, so the pricing time is moved to its own slot.
        // With 12 ms for the lap and 9 ms in the callback, slot 2 keeps 3 and slot 3 gets 9.
        phase[3] += priceMs;
        phase[2] -= priceMs;
        // The till's rules run before the post. A refusal ends the run, as the line would
        // otherwise stay unsaved and the next append would meet it.
        if (!pos::CheckPosLineBeforeSave(sale.lines, sale.header, false))
            throw std::runtime_error("a scanned line was refused");
        lap(4);
        sale.save();
        lap(5);
        // The repaint is done inside the scan's own timer, so the median reaches to the line being
        // visible and not just stored.
        QCoreApplication::processEvents();
        lap(6);
        ms.push_back(bench::msSince(t));
    }
    std::printf("# phases ms per scan: defaults %.2f resolve %.2f apply %.2f price %.2f check %.2f save %.2f "
                "paint %.2f\n",
                phase[0] / kScans, phase[1] / kScans, phase[2] / kScans, phase[3] / kScans, phase[4] / kScans,
                phase[5] / kScans, phase[6] / kScans);
    std::printf("# statements per scan: defaults %.1f resolve %.1f apply+price %.1f check %.1f save %.1f\n",
                double(statements[0]) / kScans, double(statements[1]) / kScans, double(statements[2]) / kScans,
                double(statements[4]) / kScans, double(statements[5]) / kScans);
    std::printf("# save: post %.2f order pricing %.2f header %.2f\n", sale.savePhase[0] / kScans,
                sale.savePhase[1] / kScans, sale.savePhase[2] / kScans);
    // Taken from the counter at the start of the run, so this average covers the whole loop,
    // including what falls between the phases.
    bench::note("pos_scan_statements", double(dm.IBDatabase->statementCounts().executed - before) / kScans,
                "statements per scan");
    // Checks the dataset and the grid's model separately: a line could be saved and yet be missing
    // from the view, and the time measured would then not be that of a shown line.
    if (sale.lines.recordCount() != kScans || sale.view->dataModel()->rowCount() != kScans)
        throw std::runtime_error("the grid does not show every scanned line");
    bench::note("pos_scan_sale_total", sale.header.fieldByName(QStringLiteral("SALETOTALAMOUNT")).asDouble(),
                "on the sale");
    // The median keeps a single slow scan, such as the first one, from moving the result, which
    // the phase averages above do not.
    return bench::median(ms);
}

// One code rung up as plain statements in one committed transaction: the
// procedure, the item read, its units, the bar code's values, the tracking
// kinds, the tax code, the next line number, the engine at each quantity of
// PricedAt (the line is priced at each change) and the insert at the last;
// then the order pricing and the header read.
void plainLine(db::Database &d, const QString &Code, const QString &Sale, const QList<int> &PricedAt)
{
    // The lookups, the pricing and the insert share this transaction, and the commit at its end is
    // part of the time. The order pricing and the header read follow after it, as in the screen's
    // save.
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        const QString list = db::executeProcedure(d, QStringLiteral("RETURN_POSCODES"), {Code, 0}, &tr)
                                 .value(QStringLiteral("RETURNLIST"))
                                 .toString();
        // Takes the value after the first equals sign up to the next bar. A list that reads
        // A=12|B=34 gives 12, so the first match wins when a code has several.
        const QString id = list.section(QLatin1Char('='), 1).section(QLatin1Char('|'), 0, 0).trimmed();
        db::Query item(&d,
                       QStringLiteral("select ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ANALYSISGROUP from "
                                      "ITEMUNITMASTER_VIEW where SYSUNIQUEID = :ID"),
                       &tr);
        item.setParam(QStringLiteral("ID"), id);
        item.execute();
        // A code that resolves to nothing leaves an empty id and finds no row here, which ends the
        // run rather than timing a scan without a line.
        if (!item.next())
            throw std::runtime_error("a plain scan found no item");
        const QString itemCode = item.value(0).toString();
        // The units the item is sold in, the scanned bar code's own
        // unit and values, the item's tracking kinds, the tax code.
        db::selectValue(d, QStringLiteral("select count(*) from ITEMUNITS where ITEMCODE = :C"),
                        {{QStringLiteral("C"), itemCode}}, &tr);
        db::Query barcode(&d,
                          QStringLiteral("select ITEMUNIT, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, "
                                         "ITEMSIZE from ITEMBARCODES where ITEMCODE = :C and ITEMBARCODE = :B"),
                          &tr);
        barcode.setParam(QStringLiteral("C"), itemCode);
        barcode.setParam(QStringLiteral("B"), Code);
        barcode.execute();
        // The bar code row and the tracking row below are fetched and then left unused: they stand
        // for reads the till makes, and their cost is what counts.
        barcode.next();
        db::Query tracking(&d,
                           QStringLiteral("select SERIALTRACKED, EXPIRYTRACKED, REVISIONTRACKED, BATCHTRACKED, "
                                          "COLOURTRACKED, GRADETRACKED, SIZETRACKED from ITEMMASTER "
                                          "where ITEMCODE = :C"),
                           &tr);
        tracking.setParam(QStringLiteral("C"), itemCode);
        tracking.execute();
        tracking.next();
        QString taxCode;
        // The tax code comes from the matrix for the walk-in customer CASH and this item, through
        // the same routine that the re-pricing stands on, and is needed before the engine is
        // called.
        items::GetTaxCodeFromMatrix(QStringLiteral("CASH"), itemCode, 0, items::CustomerParty, QString(), QString(),
                                    taxCode);
        // Numbers go up in tens: an empty sale starts at 10. A second run over the same sale
        // carries on from its last line, so after 100 lines numbered to 1000 the next one is 1010.
        const QVariant next = db::selectValue(
            d, QStringLiteral("select coalesce(max(LINENUMBER), 0) + 10 from POSLINES where SALENUMBER = :S"),
            {{QStringLiteral("S"), Sale}}, &tr);
        items::PriceLine e;
        // Each quantity costs one engine call, but the figures of the last are the ones kept. With
        // {1, 2} the line is priced twice and stored with the figures for 2. PricedAt must not be
        // empty, as last() below needs an element.
        for (int qty : PricedAt)
            e = engineLine(itemCode, db::Decimal(qty), QStringLiteral("CASH"), taxCode, false, 0, 0, 0);
        QVariantMap values = engineFigures(e);
        // Adds the line's own parameters to the engine's figures. The two sets of names do not
        // overlap, so nothing from the engine is overwritten.
        values.insert({{QStringLiteral("S"), Sale},
                       {QStringLiteral("N"), next},
                       {QStringLiteral("Q"), PricedAt.last()},
                       {QStringLiteral("TX"), taxCode},
                       {QStringLiteral("C"), itemCode},
                       {QStringLiteral("D"), item.value(1)}});
        // The unit is written as EA for every line, which holds because fill() gives all items
        // that unit.
        db::execSql(d,
                    QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                   "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TAXCODE, ORDERUNITPRICE, ORDERUNITTAX, "
                                   "ORDERUNITPRICEWITHTAX, CUSTOMERUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                                   "EXTENDEDTOTALPRICE) values (:S, :N, 'Item Code', :C, :D, 'EA', :Q, :TX, "
                                   ":P, :T, :W, :CP, :EN, :ET, :EG)"),
                    values, &tr);
    });
    plainAfterSave(d, Sale, QStringLiteral("CASH"));
}

// Count lines rung up as plain statements, the code of each by its index:
// the median ms per line; the statements per line noted under Note.
double plainLines(core::TdmModule &dm, int Count, const std::function<QString(int)> &CodeOf, const QString &Sale,
                  const QList<int> &PricedAt, const char *Note)
{
    // Both the timer and the statement counter include plainAfterSave, so a plain line is measured
    // over the same span as a till line up to its saved state. Count must be above zero, since the
    // average divides by it.
    db::Database &d = *dm.IBDatabase;
    std::vector<double> ms;
    const quint64 before = d.statementCounts().executed;
    for (int i = 0; i < Count; ++i) {
        QElapsedTimer t;
        t.start();
        plainLine(d, CodeOf(i), Sale, PricedAt);
        ms.push_back(bench::msSince(t));
    }
    bench::note(Note, double(d.statementCounts().executed - before) / Count, "statements per line");
    return bench::median(ms);
}

// The same statements as the scans run plain, one committed transaction per
// scan.
double scansPlain(core::TdmModule &dm)
{
    // Uses the same index to item formula as scansThroughTill, so both sides ring up the same 100
    // items; a change to one formula belongs in the other too.
    return plainLines(dm, kScans, [](int i) { return barcodeOf(101 + i * 97); }, QStringLiteral("PLAIN"), {1},
                      "pos_scan_plain_statements");
}

// A new planned sale of the walk-in customer.
void addSale(core::TdmModule &dm, const QString &Number)
{
    // Committed before it returns, so that a Sale opened next finds its header. The number must
    // not be in use yet by another sale of the run.
    db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm.IBDatabase,
                    QStringLiteral("insert into POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, BILLINGCUSTOMER, "
                                   "DELIVERYCUSTOMER, COMPANYSITE, ORDERSTYLE, SALESMODE) values (:S, current_date, "
                                   "'Planned', 'CASH', 'CASH', 'Head Office', 'Invoice', 'Retail')"),
                    {{QStringLiteral("S"), Number}}, &t);
    });
}

// The pad's buttons: each rings up two of an item by its bar code and
// saves the line.
constexpr int kPadButtons = 10;
// Presses go round the ten buttons, so each button is pressed ten times.
constexpr int kPadPresses = 100;

QString padButtonCode(int Button)
{
    // Button counts from 0: button 0 is item 211 with bar code 774000000211, button 9 is item
    // 5890.
    return barcodeOf(211 + Button * 631);
}

QByteArray padLayout()
{
    // Ids run from 1 while b runs from 0, and padPresses relies on that when it looks up a button.
    // The tops are 35000 apart and a button is 30000 high, so they do not overlap, and the last
    // ends at 355000, inside the layout's height of 400000.
    QStringList controls;
    for (int b = 0; b < kPadButtons; ++b)
        controls << QStringLiteral("{\"id\": %1, \"x\": 10000, \"y\": %2, \"width\": 200000, \"height\": 30000, "
                                   "\"text\": \"Item %1\", \"data\": [{\"name\": \"Action\", \"value\": "
                                   "\"INSERTLINEANDSAVE\"}, {\"name\": \"LINECODE\", \"value\": \"%3\"}, "
                                   "{\"name\": \"ORDERQTY\", \"value\": \"2\"}]}")
                        .arg(b + 1)
                        .arg(10000 + b * 35000)
                        .arg(padButtonCode(b));
    return QStringLiteral("{\"format\": \"tarvane-touchpad\", \"version\": 1, \"width\": 240000, "
                          "\"height\": 400000, \"controls\": [%1]}")
        .arg(controls.join(QStringLiteral(", ")))
        .toUtf8();
}

// Presses on the pad, each a mouse press and release at a button's centre
// run as the sale screen runs it (pos::RunPosTouchPadControl): a line
// added with the till's defaults, the code resolved and applied, the line
// priced, priced again for the quantity, checked, posted, the order pricing
// and the header read again. Median ms per press.
double padPresses(core::TdmModule &dm, const QString &Folder)
{
    // The sale is created before the Sale object, whose datasets are opened in its constructor.
    addSale(dm, QStringLiteral("PAD"));
    Sale sale(dm, QStringLiteral("PAD"));
    // Set while a code is being applied. That step prices the line through its own callback, and
    // without the flag a quantity written by it would set off a further pricing from the handler
    // below.
    bool applying = false;
    // Gives the second pricing of a press: when the button's quantity of 2 reaches the line, the
    // figures made by the code step no longer fit and the line is priced again. Without it the
    // line would be saved with the earlier figures.
    sale.lines.onFieldChange = [&](db::DataSet &, db::Field &f) {
        if (!applying && f.name() == QLatin1String("ORDERQTY"))
            pos::PriceLine(sale.lines, sale.header, sale.state);
    };
    // The callbacks are the screen's side of a press: RunPosTouchPadControl reads the button's
    // actions and works on the line through them. They capture local variables by reference, so
    // target must not outlive this function.
    documents::TouchPadLines target;
    target.Lines = &sale.lines;
    target.AddLine = [&] {
        sale.lines.append();
        pos::SetNewPosLineDefaults(sale.lines, sale.header);
        return true;
    };
    // Called with a field that a button has set. Just LINECODE needs work here; a change of
    // ORDERQTY is dealt with by the field handler above. False reports that the code could not be
    // resolved.
    target.InsertedValueSet = [&](db::Field &f) {
        if (f.name() != QLatin1String("LINECODE"))
            return true;
        const QString code = f.asString();
        const QString resolved = pos::ResolvePosCode(code, false, nullptr);
        if (resolved.isEmpty())
            return false;
        applying = true;
        pos::ApplyResolvedCode(sale.lines, sale.header, resolved, code, false,
                               [&] { pos::PriceLine(sale.lines, sale.header, sale.state); });
        applying = false;
        return true;
    };
    // Refuses the save when the till's rules do, so an invalid line is not posted.
    target.SaveLine = [&] {
        if (!pos::CheckPosLineBeforeSave(sale.lines, sale.header, false))
            return false;
        sale.save();
        return true;
    };
    const QString file = Folder + QStringLiteral("/pad.json");
    {
        // The inner block closes the file, and so flushes it, before the pad reads it back.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(padLayout()) < 0)
            throw std::runtime_error("the pad layout could not be written");
    }
    ui::TTouchPad pad;
    QString reason;
    // A layout that does not load ends the run with the pad's own reason.
    if (!pad.loadFromFile(file, reason))
        throw std::runtime_error(reason.toStdString());
    pad.resize(260, 420);
    // Shown, and its events handled, before the first press, as the button positions and the mouse
    // events below refer to the laid-out viewport.
    pad.show();
    QCoreApplication::processEvents();
    int failed = 0;
    // A direct connection: the handler runs inside the delivery of the mouse event, so the whole
    // ring-up, with its save, is over when sendEvent returns. Failures are counted here and judged
    // after the loop.
    QObject::connect(&pad, &ui::TTouchPad::controlClicked, [&](const ui::TouchPadControl &Control) {
        if (!pos::RunPosTouchPadControl(target, Control))
            ++failed;
    });
    std::vector<double> ms;
    double handled = 0;
    const quint64 before = dm.IBDatabase->statementCounts().executed;
    for (int i = 0; i < kPadPresses; ++i) {
        // Press i goes to id 1 + i % 10, the same button that padPlain takes for its line i, so
        // both sides ring up the same codes in the same order.
        const QPointF at = pad.viewCentreOf(QString::number(1 + i % kPadButtons));
        const QPointF global = pad.viewport()->mapToGlobal(at);
        QElapsedTimer t;
        t.start();
        // Qt's last two button arguments are the button that caused the event and the buttons held
        // down after it, which is why the press states the left button twice and the release below
        // ends with none held.
        QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pad.viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pad.viewport(), &up);
        // Read before the events are processed: this sum stops at the saved line, while the value
        // pushed below also holds the repaint.
        handled += bench::msSince(t);
        QCoreApplication::processEvents();
        ms.push_back(bench::msSince(t));
    }
    std::printf("# pad press: %.2f ms to the saved line, the rest the grid's repaint; %.1f statements per press\n",
                handled / kPadPresses, double(dm.IBDatabase->statementCounts().executed - before) / kPadPresses);
    // Asks the database and not the dataset, so that a line counts just when it was written, with
    // the quantity of 2 and a price.
    const QVariant saved = db::selectValue(*dm.IBDatabase,
                                           QStringLiteral("select count(*) from POSLINES where SALENUMBER = 'PAD' "
                                                          "and ORDERQTY = 2 and EXTENDEDNETTPRICE > 0"));
    if (failed || saved.toInt() != kPadPresses)
        throw std::runtime_error("a pad press did not leave a saved, priced line of two");
    return bench::median(ms);
}

// The same lines as the presses as plain statements: the code priced at 1,
// then at 2.
double padPlain(core::TdmModule &dm)
{
    // Prices at 1 and then at 2, to match the two pricings of a press: one when the code is
    // applied and one when the quantity changes. The sale PADPLAIN must exist; benchOn adds it
    // once for both runs.
    return plainLines(dm, kPadPresses, [](int i) { return padButtonCode(i % kPadButtons); }, QStringLiteral("PADPLAIN"),
                      {1, 2}, "pos_pad_plain_statements");
}

// A sale of 300 lines, each priced as a scan leaves it.
void makeBigSale(core::TdmModule &dm)
{
    // Puts the sale BIG back to one known state, so that it can be called before each batch: the
    // old lines go, and the customer returns to CASH after a re-pricing run has set Harbour
    // Marine.
    db::Database &d = *dm.IBDatabase;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("delete from POSLINES where SALENUMBER = 'BIG'"), {}, &t);
        db::execSql(d, QStringLiteral("update POSHEADER set BILLINGCUSTOMER = 'CASH' where SALENUMBER = 'BIG'"), {},
                    &t);
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P NUMERIC(18,4); BEGIN "
                                   "WHILE (I <= %1) DO BEGIN P = 10 + MOD(:I, 90); "
                                   "INSERT INTO POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                                   "TAXCODE, ORDERUNITPRICE, ORDERUNITTAX, ORDERUNITPRICEWITHTAX, CUSTOMERUNITPRICE, "
                                   "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, ORDERUNITCOST) VALUES ('BIG', "
                                   ":I * 10, 'Item Code', 'ITM' || LPAD(CAST(:I * 31 AS VARCHAR(10)), 7, '0'), 'EA', 2, "
                                   "'GST', :P, :P * 0.15, :P * 1.15, :P, :P * 2, :P * 0.3, :P * 2.3, 6); "
                                   "I = I + 1; END END")
                        .arg(kBigSale),
                    {}, &t);
    });
    // The rows were written in another transaction; this commits the one that the Sale datasets
    // read through and keeps it open for them.
    dm.ReadTransaction->commitRetaining();
}

// The answer of the next "Batch Discount Change" dialog: Percent, every
// line, Update.
void answerDiscountDialog(const QString &Percent)
{
    // Must be called before the routine that opens the dialog. The modal dialog blocks its caller,
    // but its event loop still runs timers, and that is how the answer gets in. Percent is
    // captured by value because this function has returned by then.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Percent] {
        // The cast gives null while no modal window, or one of another kind, is active. The timer
        // then just ticks again a millisecond later.
        auto *dialog = qobject_cast<documents::TfrmDiscountChange *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the clicks, so that no further tick finds the same dialog while it works
        // on the answer. One call answers one dialog.
        timer->stop();
        timer->deleteLater();
        // The percentage and the choice of lines have to be in place before Update is clicked,
        // which acts on them.
        dialog->edtNewDiscount->setText(Percent);
        dialog->rbAllLines->click();
        dialog->btnUpdate->click();
    });
    timer->start(1);
}

// The plain form of a batch over the big sale: for each line the engine
// call, one prepared update and the statements of a save, each committed.
double plainBatch(core::TdmModule &dm, const QString &Customer, const QString &TaxCode, bool Override,
                  const db::Decimal &Discount)
{
    // Serves both batches. Override true is the discount: price and discount count as entered.
    // Override false is the re-pricing for another customer, with a discount of 0. Reading the
    // lines is inside the timer.
    db::Database &d = *dm.IBDatabase;
    struct Line {
        QVariant id;
        QString code;
        db::Money customerPrice;
    };
    QElapsedTimer t;
    t.start();
    std::vector<Line> lines;
    {
        // The lines are collected first and the read is committed, so no cursor stays open over
        // the rows that the loop updates.
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d,
                    QStringLiteral("select SYSUNIQUEID, LINECODE, CUSTOMERUNITPRICE from POSLINES where SALENUMBER = "
                                   "'BIG' order by LINENUMBER"),
                    &read);
        q.execute();
        while (q.next())
            lines.push_back({q.value(0), q.value(1).toString(), db::Decimal::parse(q.value(2).toString())});
        read.commit();
    }
    for (const Line &l : lines) {
        // The re-pricing takes each line's tax code from the matrix.
        if (!Override) {
            // The looked-up code is not used further: the update writes TaxCode, which the caller
            // gives as the code expected for that customer, EXP for Harbour Marine. The lookup is
            // here for its share of the time.
            QString taxCode;
            items::GetTaxCodeFromMatrix(Customer, l.code, 0, items::CustomerParty, QString(), QString(), taxCode);
        }
        // The quantity of 2 is the one makeBigSale writes in its lines, so both must change
        // together.
        const items::PriceLine e =
            engineLine(l.code, db::Decimal(2), Customer, TaxCode, Override, Override ? 1 : 0, Discount, l.customerPrice);
        QVariantMap values = engineFigures(e);
        // The discount percent and amount are taken from the engine's line after pricing, not from
        // the Discount argument, so what is stored agrees with the stored prices.
        values.insert({{QStringLiteral("TX"), TaxCode},
                       {QStringLiteral("O"), Override ? 1 : 0},
                       {QStringLiteral("DP"), QVariant::fromValue(e.DiscountPercent)},
                       {QStringLiteral("DA"), QVariant::fromValue(e.DiscountAmount)},
                       {QStringLiteral("ID"), l.id}});
        db::runInOwnTransaction(d, [&](db::Transaction &tr) {
            db::execSql(d,
                        QStringLiteral("update POSLINES set TAXCODE = :TX, PRICEOVERRIDE = :O, DISCOUNTPERCENT = :DP, "
                                       "DISCOUNTAMOUNT = :DA, ORDERUNITPRICE = :P, ORDERUNITTAX = :T, "
                                       "ORDERUNITPRICEWITHTAX = :W, CUSTOMERUNITPRICE = :CP, EXTENDEDNETTPRICE = :EN, "
                                       "EXTENDEDTAX = :ET, EXTENDEDTOTALPRICE = :EG where SYSUNIQUEID = :ID"),
                        values, &tr);
        });
        // Runs once per line and not once per batch, as the till's batches call the screen's save
        // for each line: 300 lines mean 300 order pricings and header reads.
        plainAfterSave(d, QStringLiteral("BIG"), Customer);
    }
    // In seconds, like the till's batch times in benchOn, so that the two can be divided.
    return bench::msSince(t) / 1000;
}

// ----------------------------------------------------------------- posting

constexpr int kPostRuns = 9;

// A paid sale of Lines lines (two of each item, 10 + i at 15 % tax) and
// Payments cash tenders that add up to the total and 5.00 more, the
// figures the payment screen leaves; its items stocked.
void makePaidSale(core::TdmModule &dm, const QString &Sale, int Lines, int Payments)
{
    // Works in two transactions with a read between them, because the tenders depend on the total
    // that the database has worked out from the committed lines.
    db::Database &d = *dm.IBDatabase;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("insert into POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, BILLINGCUSTOMER, "
                                   "DELIVERYCUSTOMER, COMPANYSITE, ORDERSTYLE, SALESMODE) values (:S, current_date, "
                                   "'Planned', 'CASH', 'CASH', 'Head Office', 'Invoice', 'Retail')"),
                    {{QStringLiteral("S"), Sale}}, &t);
        // The items follow the same factor of 31 as the big sale, and benchPosting stocks exactly
        // those, so Lines must not go above kBigSale.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK (S VARCHAR(15) = :S, N INTEGER = :N) AS DECLARE I INTEGER = 1; "
                                   "DECLARE P NUMERIC(18,4); BEGIN WHILE (I <= N) DO BEGIN P = 10 + MOD(I, 90); "
                                   "INSERT INTO POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                                   "TAXCODE, ORDERUNITPRICE, ORDERUNITTAX, ORDERUNITPRICEWITHTAX, CUSTOMERUNITPRICE, "
                                   "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, ORDERUNITCOST, ACTUALUNITCOST) "
                                   "VALUES (:S, :I * 10, 'Item Code', 'ITM' || LPAD(CAST(:I * 31 AS VARCHAR(10)), 7, "
                                   "'0'), 'EA', 2, 'GST', :P, :P * 0.15, :P * 1.15, :P, :P * 2, :P * 0.3, :P * 2.3, 6, "
                                   "6); I = I + 1; END END"),
                    {{QStringLiteral("S"), Sale}, {QStringLiteral("N"), Lines}}, &t);
    });
    const db::Decimal total = db::Decimal::parse(
        db::selectValue(d, QStringLiteral("select SALETOTALAMOUNT from POSHEADER where SALENUMBER = :S"),
                        {{QStringLiteral("S"), Sale}})
            .toString());
    const db::Decimal tendered = total + db::Decimal(5);
    // Rounding to cents means that equal shares need not add up to the sum, so the last payment
    // takes what is left. 100.00 in 12 payments gives eleven of 8.33, together 91.63, and a last
    // one of 8.37. Payments must be at least 1.
    const db::Decimal each = (tendered / db::Decimal(Payments)).rounded(2);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (int i = 0; i < Payments; ++i) {
            const db::Decimal amount = i + 1 < Payments ? each : tendered - each * db::Decimal(Payments - 1);
            db::execSql(d,
                        QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTAMOUNT, "
                                       "CHARGEPERCENT) values (:S, current_date, 'CASH', :A, 0)"),
                        {{QStringLiteral("S"), Sale}, {QStringLiteral("A"), QVariant::fromValue(amount)}}, &t);
        }
        // The received amount is the total and 5 more, so the change is 5 and the remaining amount
        // -5. postPlain books the same 5 as its change payment; the two figures belong together.
        db::execSql(d,
                    QStringLiteral("update POSHEADER set SALEDUEAMOUNT = SALETOTALAMOUNT, SALERECEIVEDAMOUNT = :R, "
                                   "SALECHANGEAMOUNT = 5, SALEREMAININGAMOUNT = -5 where SALENUMBER = :S"),
                    {{QStringLiteral("S"), Sale}, {QStringLiteral("R"), QVariant::fromValue(tendered)}}, &t);
    });
    dm.ReadTransaction->commitRetaining();
}

// F12's posting and the status it leaves, committed.
double postThroughTill(core::TdmModule &dm, const QString &Sale)
{
    QElapsedTimer t;
    t.start();
    // Both flags of the result are checked: a sale that was posted without an invoice would have
    // done less work than postPlain does.
    const pos::PaidSaleResult r = pos::PostPaidSale(Sale, false, false);
    if (!r.Posted || !r.InvoiceMade)
        throw std::runtime_error("the sale was not posted");
    // The status is set in a transaction of its own after the posting has committed, and its
    // commit is inside the measured time.
    db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &tr) {
        db::execSql(*dm.IBDatabase,
                    QStringLiteral("update POSHEADER set SALESTATUS = 'Invoiced', INVOICENUMBER = :I where SALENUMBER = :S"),
                    {{QStringLiteral("I"), r.InvoiceNumber}, {QStringLiteral("S"), Sale}}, &tr);
    });
    return bench::msSince(t);
}

// The same rows written by plain statements in one transaction: the
// invoice header, group and lines (their stock movements by the database),
// a payment per tender and its posted mark, the change, the application.
double postPlain(core::TdmModule &dm, const QString &Sale)
{
    db::Database &d = *dm.IBDatabase;
    QElapsedTimer t;
    t.start();
    // Drawn from the generator SALESINVOICENO, with a P added so that the number cannot equal one
    // that is digits alone. The draw is made after the timer has started and so counts.
    const QString invoice = QString::number(common::GetNextGeneratorValue(QStringLiteral("SALESINVOICENO"), 1))
                            + QStringLiteral("P");
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        // Two parameter sets, so that a statement gets just the names it uses.
        const QVariantMap key{{QStringLiteral("S"), Sale}, {QStringLiteral("I"), invoice}};
        const QVariantMap sale{{QStringLiteral("S"), Sale}};
        // Changes no value, but in Firebird the update makes the header row this transaction's own
        // until it ends, so another writer cannot change the sale meanwhile.
        db::execSql(d, QStringLiteral("update POSHEADER set SALESTATUS = SALESTATUS where SALENUMBER = :S"), sale, &tr);
        db::execSql(d,
                    QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICESTATUS, INVOICEDATE, "
                                   "INVOICEDUEDATE, INVOICETYPE, INVOICEORCREDIT, PRINTSTATUS, CUSTOMER) select :I, "
                                   "'Planned', SALEDATE, SALEDATE, 'Generated Invoice', 'Invoice', 'Not Printed', "
                                   "BILLINGCUSTOMER from POSHEADER where SALENUMBER = :S"),
                    key, &tr);
        // The group's key is drawn beforehand because it is written twice: as the SYSUNIQUEID of
        // the group and as HEADERSYSUNIQUEID of the lines inserted after it.
        const QVariant group = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
        db::execSql(d,
                    QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, "
                                   "ORDERNUMBER, GROUPINVOICEORIGIN, GROUPCUSTOMER, SYSUNIQUEID) values (:I, 1, 'POS', "
                                   ":S, 'Standard', 'CASH', :G)"),
                    {{QStringLiteral("S"), Sale}, {QStringLiteral("I"), invoice}, {QStringLiteral("G"), group}}, &tr);
        // Copies the sale's lines in one statement, with the figures as they stand and no new
        // pricing. SOURCESYSUNIQUEID ties an invoice line to the sale line it came from.
        db::execSql(d,
                    QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, ORDERNUMBER, LINENUMBER, "
                                   "CODETYPE, LINECODE, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                   "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, TAXCODE, SOURCESYSUNIQUEID, "
                                   "HEADERSYSUNIQUEID) select :I, 1, :S, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                                   "ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                                   "EXTENDEDTOTALPRICE, TAXCODE, SYSUNIQUEID, :G from POSLINES where SALENUMBER = :S "
                                   "order by LINENUMBER"),
                    {{QStringLiteral("S"), Sale}, {QStringLiteral("I"), invoice}, {QStringLiteral("G"), group}}, &tr);
        // The loop writes one customer payment per tender and marks that tender. After it, ID
        // still holds the last tender's key, and the change is booked against it as a payment of
        // -5. The sale therefore needs at least one tender.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK (S VARCHAR(15) = :S) AS DECLARE ID BIGINT; DECLARE A NUMERIC(18,2); "
                                   "BEGIN FOR SELECT SYSUNIQUEID, PAYMENTAMOUNT FROM POSPAYMENTS WHERE SALENUMBER = :S "
                                   "ORDER BY SYSUNIQUEID INTO :ID, :A DO BEGIN INSERT INTO CUSTOMERPAYMENTS (PAYMENTNUMBER, "
                                   "PAYMENTDATE, APPLYTOACCOUNT, PAYMENTSTATUS, PAYMENTSTYLE, REFERENCE, CUSTOMER, "
                                   "PAYMENTMETHOD, PAYMENTAMOUNT, POSPAYMENTID) VALUES (GEN_ID(CUSTOMERPAYMENTNO, 1), "
                                   "CURRENT_DATE, 0, 'Received', 'Received Payment', 'POS Sale No: ' || :S, 'CASH', "
                                   "'CASH', :A, :ID); UPDATE POSPAYMENTS SET RECEIPTPRINTED = 1 WHERE SYSUNIQUEID = :ID; "
                                   "END INSERT INTO CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, APPLYTOACCOUNT, "
                                   "PAYMENTSTATUS, PAYMENTSTYLE, REFERENCE, CUSTOMER, PAYMENTMETHOD, PAYMENTAMOUNT, "
                                   "POSPAYMENTID) VALUES (GEN_ID(CUSTOMERPAYMENTNO, 1), CURRENT_DATE, 2, 'Received', "
                                   "'Received Payment', 'POS Sale No: ' || :S, 'CASH', 'CASH', -5, :ID); END"),
                    sale, &tr);
        // Written before the procedure below, which is given the sale's number alone and so has to
        // find the invoice through the sale.
        db::execSql(d, QStringLiteral("update POSHEADER set INVOICENUMBER = :I where SALENUMBER = :S"), key, &tr);
        db::executeProcedure(d, QStringLiteral("APPLY_POSSALEPAYMENTS"), {Sale}, &tr);
    });
    // A second commit for the status, as in postThroughTill, so that both sides pay for the same
    // number of these.
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        db::execSql(d, QStringLiteral("update POSHEADER set SALESTATUS = 'Invoiced' where SALENUMBER = :S"),
                    {{QStringLiteral("S"), Sale}}, &tr);
    });
    return bench::msSince(t);
}

void benchPosting(core::TdmModule &dm)
{
    // Sets up what a posting needs (the cash method, the till's warehouse and location, the stock)
    // and then times both sizes of sale. Sales are used up by posting, so each run makes a new
    // pair.
    db::Database &d = *dm.IBDatabase;
    // Stock is laid in for the items 31, 62 and so on to 9300, the ones makePaidSale sells. At two
    // of an item per sale, 100,000 of each outlasts the 36 sales posted here.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql : {
                 "insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, ROUNDEDINPOS, ACCOUNTCODE, "
                 "FINANCECHARGESTYLE, POSBANKINGMETHOD) values ('CASH', 1, 0, 'TILL', 'None', 'Cash')",
                 "update POSRULES set CASHPAYMENTMETHOD = 'CASH', DEFAULTCUSTOMERNAME = 'CASH'",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('POSWH', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('POSWH', 'P1')",
                 "update or insert into COMPANYADDRESSES (SITENAME, DEFAULTPOSWAREHOUSE, DEFAULTPOSLOCATION) values "
                 "('Head Office', 'POSWH', 'P1') matching (SITENAME)",
             })
            db::execSql(d, QString::fromLatin1(sql), {}, &t);
        // Stock of the items the sales sell, enough for every run.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                                   "ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) VALUES "
                                   "('ADJUSTMENT', 'Opening', 'Opening', 'ITM' || LPAD(CAST(:I * 31 AS VARCHAR(10)), 7, "
                                   "'0'), 'POSWH', 'P1', 'EA', 100000); I = I + 1; END END")
                        .arg(kBigSale),
                    {}, &t);
    });
    dm.ReadTransaction->commitRetaining();

    struct Case {
        const char *name;
        int lines, payments;
    } cases[] = {{"pos_post_20_lines_2_payments", 20, 2}, {"pos_post_300_lines_12_payments", kBigSale, 12}};
    // Counts on across both cases, so sale numbers do not repeat: PT1 to PT9 for the small sale,
    // PT10 to PT18 for the large one, with PP for the plain twin.
    int sale = 0;
    for (const Case &c : cases) {
        std::vector<double> till, plain, waits;
        for (int run = 0; run < kPostRuns; ++run) {
            QElapsedTimer w;
            w.start();
            // Shows and hides the wait message by itself, outside the posting timers, to tell how
            // much of a posting's time such a message may account for.
            core::ShowWaitMessage(QStringLiteral("Processing"));
            core::HideProgress();
            waits.push_back(bench::msSince(w));
            const QString a = QStringLiteral("PT%1").arg(++sale);
            // Uses the number that the line above has just raised, so the two sales of a run form
            // a pair; the order of these two lines matters.
            const QString b = QStringLiteral("PP%1").arg(sale);
            // Both sales are made before either is posted, so neither timed side includes the
            // making and both meet the same amount of data.
            makePaidSale(dm, a, c.lines, c.payments);
            makePaidSale(dm, b, c.lines, c.payments);
            plain.push_back(postPlain(dm, b));
            till.push_back(postThroughTill(dm, a));
        }
        const double m = bench::median(till), p = bench::median(plain);
        bench::report(c.name, m, "ms");
        bench::note((std::string(c.name) + "_wait_message").c_str(), bench::median(waits), "ms of it the wait message");
        bench::report((std::string(c.name) + "_plain").c_str(), p, "ms");
        // The check for zero keeps a plain time too small to measure from causing a division by
        // zero; the ratio is then given as 0.
        bench::report((std::string(c.name) + "_vs_plain").c_str(), p > 0 ? m / p : 0, "x");
    }
}

void benchOn(const QString &path, const QString &Folder)
{
    // The company is built and filled through its path first, and the module is attached after
    // that, so it opens on complete data.
    bench::makeItemsCompany(path, kItems, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    // Answers yes to message boxes, which would otherwise wait for a user in an unattended run.
    // The discount dialog is a form of its own and is answered by answerDiscountDialog.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });

    // Scans: the plain statements first and last, so that both sides see
    // a warm cache.
    scansPlain(dm);
    const double scan = scansThroughTill(dm);
    const double plainScan = scansPlain(dm);
    bench::report("pos_scan_to_saved_line_median", scan, "ms");
    bench::report("pos_scan_plain_statements_median", plainScan, "ms");
    bench::report("pos_scan_vs_plain", plainScan > 0 ? scan / plainScan : 0, "x");

    // Added once, ahead of the two plain runs that share it; padPresses makes its own sale.
    addSale(dm, QStringLiteral("PADPLAIN"));
    // The first result is dropped: this run warms the cache, as with the scans, and the one after
    // the presses is the one reported.
    padPlain(dm);
    const double press = padPresses(dm, Folder);
    const double plainPress = padPlain(dm);
    bench::report("pos_pad_press", press, "ms");
    bench::report("pos_pad_press_plain", plainPress, "ms");
    bench::report("pos_pad_press_ratio", plainPress > 0 ? press / plainPress : 0, "x");

    {
        // Times the progress display without any line work, to show how small or large a part it
        // can have in the batch times that follow.
        QElapsedTimer t;
        t.start();
        core::ShowProgress(QStringLiteral("Processing..."), kBigSale, false);
        for (int i = 1; i <= kBigSale; ++i)
            core::UpdateProgress(i);
        core::HideProgress();
        std::printf("# progress display alone over %d lines: %.1f ms\n", kBigSale, bench::msSince(t));
    }
    std::vector<double> discount, discountPlain, reprice, repricePlain;
    // Each of the four measurements starts with makeBigSale, because the one before it has changed
    // the lines' prices, and the re-pricing the customer too.
    for (int run = 0; run < kBatchRuns; ++run) {
        makeBigSale(dm);
        {
            // The inner block ends the Sale, with its datasets and grid, before makeBigSale
            // deletes the rows they show.
            Sale sale(dm, QStringLiteral("BIG"));
            // Loads the 300 lines before the timer starts, so that fetching them is not counted as
            // part of the batch.
            sale.lines.fetchAll();
            // The percentage goes from 5 to 9 over the five runs, and the plain batch of the same
            // run uses the same one. The answer is set up first, since OrderDiscount does not
            // return until its dialog is closed.
            answerDiscountDialog(QStringLiteral("%1").arg(5 + run));
            QElapsedTimer t;
            t.start();
            if (!pos::OrderDiscount(sale.lines, sale.header, sale.state, [&] { sale.save(); }))
                throw std::runtime_error("the order discount did nothing");
            discount.push_back(bench::msSince(t) / 1000);
        }
        makeBigSale(dm);
        discountPlain.push_back(
            plainBatch(dm, QStringLiteral("CASH"), QStringLiteral("GST"), true, db::Decimal(5 + run)));

        makeBigSale(dm);
        {
            Sale sale(dm, QStringLiteral("BIG"));
            sale.lines.fetchAll();
            // The new customer is posted to the header before the timer starts: what is measured
            // is the re-pricing of the lines, which reads the customer's header as already
            // changed.
            sale.header.edit();
            sale.header.fieldByName(QStringLiteral("BILLINGCUSTOMER")).setValue(QStringLiteral("Harbour Marine"));
            sale.header.post();
            QString prev = QStringLiteral("CASH");
            QElapsedTimer t;
            t.start();
            pos::RecalcLinesAfterCustomerChange(sale.lines, sale.header, sale.state, prev,
                                                QStringLiteral("Harbour Marine"), [&] { sale.save(); });
            reprice.push_back(bench::msSince(t) / 1000);
            // Looks at the line that is current after the batch. EXP can have come just from the
            // matrix row for Harbour Marine's tax group, as makeBigSale wrote GST, so it proves
            // that the lines were worked through.
            if (sale.lines.fieldByName(QStringLiteral("TAXCODE")).asString() != QLatin1String("EXP"))
                throw std::runtime_error("the lines were not re-priced");
        }
        makeBigSale(dm);
        repricePlain.push_back(plainBatch(dm, QStringLiteral("Harbour Marine"), QStringLiteral("EXP"), false, 0));
    }
    const double d = bench::median(discount), dp = bench::median(discountPlain);
    const double r = bench::median(reprice), rp = bench::median(repricePlain);
    bench::report("pos_order_discount_300_lines", d, "s");
    bench::report("pos_order_discount_plain_updates", dp, "s");
    bench::report("pos_order_discount_vs_plain", dp > 0 ? d / dp : 0, "x");
    bench::report("pos_customer_reprice_300_lines", r, "s");
    bench::report("pos_customer_reprice_plain_updates", rp, "s");
    bench::report("pos_customer_reprice_vs_plain", rp > 0 ? r / rp : 0, "x");
    benchPosting(dm);
    // Takes the answerer away again once the last routine that might ask something has run.
    ui::setMessageAnswerer({});
    dm.ReadTransaction->commit();
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Comes before QApplication, because Qt picks its platform when the application object is
    // constructed and a later choice has no effect.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    // The directory holds the database and the pad layout and is removed with its contents at the
    // end of this function. benchOn has returned by then, so its module no longer uses the file.
    QTemporaryDir dir;
    benchOn(dir.path() + QStringLiteral("/pos.fdb"), dir.path());
    return 0;
}
