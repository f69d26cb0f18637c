/*
 * Builds the sample company data that a point-of-sale line test starts from and hands the test one
 * opened sale. The set-up inserts tax, customer, place and item rows first, then stock, then the
 * sale, and ends by opening the two data sets header and lines on it. Tests change a line through
 * lines, while row reads the database back through its own attachment, so it shows a change only
 * once that has been committed. Helpers that insert rows directly call refreshReads before
 * anything else reads through the data module. Opening another sale replaces both data sets.
 */
#pragma once
// Shared set-up of the point-of-sale line tests: a few items (plain, serial,
// batch and expiry tracked), their units, barcodes and stock records, a
// descriptor, two customers in two tax groups, and a sale S1 of CASH with
// its header and lines read as the sale screen reads them.

#include "../documents/documentstest.h"

#include "common/commonsettings.h"
#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"

#include <QDate>
#include <memory>

namespace poslinestest {

// Both overrides extend those of DocumentsTest: the base set-up runs first because the inserts
// need its company database, and the base tear-down runs last so that the data sets go while the
// data module is still in place.
class PosLinesTest : public documentstest::DocumentsTest {
protected:
    // The order matters here: master rows, stock, default tax code, saved setting, and finally the
    // sale, which also opens header and lines.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Each item and the descriptor are in tax group STD, so the tax code of a line turns on
        // the customer: CASH is LOCAL, and LOCAL with STD gives GST at 15, while SHIPCO is EXPORT,
        // and EXPORT with STD gives ZERO at 0.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('LOCAL', 'STD', 'GST')"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('EXPORT', 'STD', 'ZERO')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, TAXGROUP) values ('CASH', 'CASH', 'LOCAL')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, TAXGROUP) values "
                             "('SHIPCO', 'SHIPCO', 'EXPORT')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W2', 'L2')"),
              // A bolt sold in eaches or boxes, a pump tracked by serial, a
              // glue tracked by batch, a resin tracked by batch and expiry.
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, ANALYSISGROUP) "
                             "values ('BOLT', 'Bolt M8', 'EA', 'STD', 'HARDWARE')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, ANALYSISGROUP, "
                             "SERIALTRACKED) values ('PUMP', 'Bilge pump', 'EA', 'STD', 'MARINE', 1)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, ANALYSISGROUP, "
                             "BATCHTRACKED) values ('GLUE', 'Epoxy glue', 'TUBE', 'STD', 'CHEM', 1)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, ANALYSISGROUP, "
                             "BATCHTRACKED, EXPIRYTRACKED) values ('RESIN', 'Resin', 'LTR', 'STD', 'CHEM', 1, 1)"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'EA', 1)"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'BOX', 100)"),
              QStringLiteral("insert into ITEMBARCODES (ITEMBARCODE, ITEMCODE, ITEMUNIT, BATCHNO) values "
                             "('BOLTBOX', 'BOLT', 'BOX', 'BB1')"),
              QStringLiteral("insert into ITEMBARCODES (ITEMBARCODE, ITEMCODE, ITEMUNIT, BATCHNO) values "
                             "('PUMPCASE', 'PUMP', 'CASE', 'PB9')"),
              QStringLiteral("insert into ITEMBARCODES (ITEMBARCODE, ITEMCODE, ITEMUNIT, BATCHNO) values "
                             "('GLUEPACK', 'GLUE', 'PACK', 'G-66')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "ANALYSISGROUP, TAXGROUP) values ('FIT', 'Fitting', 'HR', 'SERVICE', 'STD')")});
        // The pump P-001 (of lot LOT7) in W2/L2; ten tubes of glue G-55 in W1/L1.
        stock("PUMP", "W2", "L2", "EA", 1, "P-001", "LOT7");
        // The glue is found again by its batch number: stockId("G-55") matches BATCHNO, where
        // stockId("P-001") matches SERIALNO.
        stock("GLUE", "W1", "L1", "TUBE", 10, "", "G-55");
        // The default is the same code the matrix gives CASH. A test that must tell the default
        // from a matrix look-up needs SHIPCO, whose matrix code is ZERO.
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("GST"));
        // The settings object is shared and outlives this fixture, so the value is kept before a
        // test can change it, and TearDown puts it back.
        m_containerStyle = common::commonSettings().ContainerTrackingStyle;
        // S1 is the sale number written into the insert of storedLine, so stored lines belong to
        // this sale.
        sale("S1", "Invoice");
        testsupport::setUpDone("PosLinesTest");
    }

    void TearDown() override
    {
        // The test framework runs TearDown after a failed assertion too, so a changed style does
        // not leak into the next test.
        common::commonSettings().ContainerTrackingStyle = m_containerStyle;
        // The data sets hold the data module's database and transactions, so they are destroyed
        // before the base class takes its set-up down.
        header.reset();
        lines.reset();
        DocumentsTest::TearDown();
    }

    // Stock is made by inserting a movement, not by writing INVENTORY: the database turns the
    // movement into the stock record that stockId looks up. Qty counts in the given unit, so the
    // glue is 10 TUBE.
    void stock(const char *Item, const char *Warehouse, const char *Location, const char *Unit, int Qty,
               const char *Serial, const char *Batch)
    {
        exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ITEMCODE, "
                            "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, SERIALNO, BATCHNO) values "
                            "('ADJUSTMENT', 'Opening', 'Opening', :I, :W, :L, :U, :Q, :S, :B)"),
             {{QStringLiteral("I"), QLatin1String(Item)},
              {QStringLiteral("W"), QLatin1String(Warehouse)},
              {QStringLiteral("L"), QLatin1String(Location)},
              {QStringLiteral("U"), QLatin1String(Unit)},
              {QStringLiteral("Q"), Qty},
              {QStringLiteral("S"), db::trimmedOrNull(QLatin1String(Serial))},
              {QStringLiteral("B"), db::trimmedOrNull(QLatin1String(Batch))}});
        refreshReads();
    }

    // The key of the stock record holding the serial or batch number.
    qint64 stockId(const char *SerialOrBatch) const
    {
        // The one bound value serves both places of :S. Without an "order by" it is undefined
        // which record comes back when several hold the number, so use a number held by one
        // record.
        return committed(QStringLiteral("select first 1 SYSUNIQUEID from INVENTORY where SERIALNO=:S or BATCHNO=:S"),
                         {{QStringLiteral("S"), QLatin1String(SerialOrBatch)}})
            .toLongLong();
    }
    // The key ITEMUNITMASTER_VIEW gives the item in that unit.
    qint64 itemUnitId(const char *Item, const char *Unit) const
    {
        // SetUp gives unit rows to BOLT alone: EA at 1 and BOX at 100. The barcodes PUMPCASE and
        // GLUEPACK name the units CASE and PACK, for which it inserts no ITEMUNITS row.
        return committed(QStringLiteral("select SYSUNIQUEID from ITEMUNITMASTER_VIEW where ITEMCODE=:I and ITEMUNIT=:U"),
                         {{QStringLiteral("I"), QLatin1String(Item)}, {QStringLiteral("U"), QLatin1String(Unit)}})
            .toLongLong();
    }
    qint64 descriptorId(const char *Code) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from DESCRIPTORMASTER where DESCRIPTORCODE=:C"),
                         {{QStringLiteral("C"), QLatin1String(Code)}})
            .toLongLong();
    }

    // A stored sale of CASH in that style, read as the sale screen reads it.
    void sale(const char *Number, const char *Style)
    {
        // SALEDATE follows the day of the run while FIRSTDATE is a fixed day, so a test can
        // compare FIRSTDATE with a literal but must work SALEDATE out.
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, SALESMODE, ORDERSTYLE, DELIVERYSTYLE, "
                            "DELIVERYMODE, SALEDATE, FIRSTDATE, COMPANYSITE, BILLINGCUSTOMER, DELIVERYCUSTOMER) values "
                            "(:N, 'Planned', 'Retail', :S, 'Counter Sales', 'Pickup', current_date, :F, 'Head Office', "
                            "'CASH', 'CASH')"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("S"), QLatin1String(Style)},
              {QStringLiteral("F"), QDate(2027, 1, 8)}});
        refreshReads();
        // The row has to be stored and the reads refreshed before this, because openSale selects
        // the sale by its number.
        openSale(QLatin1String(Number));
    }

    // Assigning new data sets destroys the earlier ones, so pointers or unposted edits from an
    // earlier call must not be used after this one.
    void openSale(const QString &Number)
    {
        core::TdmModule *dm = core::dmModule();
        header = std::make_unique<db::SqlDataSet>(dm->IBDatabase);
        header->setObjectName(QStringLiteral("qryMasterEntry_"));
        header->setSelectSql(QStringLiteral("select * from POSHEADER where SALENUMBER=:SALENUMBER"));
        lines = std::make_unique<db::SqlDataSet>(dm->IBDatabase);
        lines->setObjectName(QStringLiteral("qryDetailLines_"));
        // Sorted by LINENUMBER, so rows come in line order even when storedLine inserted them in
        // another.
        lines->setSelectSql(
            QStringLiteral("select * from POSLINES where SALENUMBER=:SALENUMBER order by LINENUMBER"));
        for (db::SqlDataSet *d : {header.get(), lines.get()}) {
            // Rows are selected in one transaction and stored in another, so what a test posts is
            // pending in WriteTransaction until that is committed.
            d->setTransaction(dm->ReadTransaction);
            d->setUpdateTransaction(dm->WriteTransaction);
            d->setKeyFields({QStringLiteral("SYSUNIQUEID")});
            d->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
            // Both selects filter on this parameter, so it must be set before either data set is
            // opened.
            d->setParam(QStringLiteral("SALENUMBER"), Number);
        }
        header->setUpdateTable(QStringLiteral("POSHEADER"));
        lines->setUpdateTable(QStringLiteral("POSLINES"));
        header->open();
        lines->open();
    }

    // A stored line of S1.
    void storedLine(int LineNo, const char *CodeType, const char *Code, const char *Unit, double Qty)
    {
        // The code doubles as the description, and nothing remains to supply. The method does not
        // open lines again; a test that wants the new row in the data set calls openSale after it.
        exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, ORDERQTY, REMAININGQTY) values ('S1', :L, :T, :C, :C, :U, :Q, 0)"),
             {{QStringLiteral("L"), LineNo},
              {QStringLiteral("T"), QLatin1String(CodeType)},
              {QStringLiteral("C"), QLatin1String(Code)},
              {QStringLiteral("U"), QLatin1String(Unit)},
              {QStringLiteral("Q"), Qty}});
        refreshReads();
    }

    void setLine(const char *Field, const QVariant &Value)
    {
        // Editing starts once, so several calls gather in one edit of the current row. Nothing is
        // posted here; that is left to the test.
        if (!lines->isEditing())
            lines->edit();
        lines->fieldByName(QLatin1String(Field)).setValue(Value);
    }
    QString lineText(const char *Field) const { return lines->fieldByName(QLatin1String(Field)).asString(); }
    QString lineNumber(const char *Field) const
    {
        // Normalised, so that the text to compare does not depend on how many decimals the column
        // keeps.
        return db::Decimal::parse(lines->fieldByName(QLatin1String(Field)).asString()).normalized().toString();
    }

    // One committed row's values joined by "|" (null as empty).
    QString row(const QString &sql) const
    {
        // Reads over a separate attachment in a transaction of its own, which cannot see
        // uncommitted work of the data module.
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, sql, &read);
        // Just the first row is read, so the statement should single out one. No row gives an
        // empty text, the same as one row with a single null column; two null columns give "|".
        q.execute();
        QStringList values;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i));
        // The query is closed before the transaction it reads in ends.
        q.close();
        read.commit();
        return values.join(QLatin1Char('|'));
    }
    int count(const QString &table, const QString &where) const
    {
        // Table and condition are joined into the statement as they stand, so text values in the
        // condition need their SQL quotes.
        return committed(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where).toInt();
    }

    std::unique_ptr<db::SqlDataSet> header;
    std::unique_ptr<db::SqlDataSet> lines;

private:
    QString m_containerStyle;
};

} // namespace poslinestest
