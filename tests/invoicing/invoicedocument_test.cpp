// The invoice document as the screens write it: the header and its lines in
// one save, the totals the database derives shown after the save, and the
// freight totals of a header post.
#include "../documents/documentstest.h"

#include "core/messagedialog.h"
#include "documents/invoicedocument.h"
#include "invoicing/invoicerules.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

namespace {

// The tests change the document's datasets in memory and read the result back in two ways: from
// the header's fields, as a screen would show them, and through stored() and count(), which ask
// the database.
class InvoiceDocumentTest : public documentstest::DocumentsTest {
protected:
    documents::TDocument &open()
    {
        // Opening again replaces the former document, so references to it or to its header must
        // not be used after that.
        document = std::make_unique<documents::TDocument>(documents::SalesInvoiceDocument());
        return *document;
    }
    QString stored(const QString &sql) const { return committed(sql).toString(); }
    int count(const QString &table) const
    {
        return committed(QStringLiteral("select count(*) from ") + table).toInt();
    }
    // The document is destroyed with the fixture, after TearDown() has run but before the members
    // of the base class.
    std::unique_ptr<documents::TDocument> document;
};

TEST_F(InvoiceDocumentTest, SavedInvoiceShowsTheTotalsTheDatabaseDerived)
{
    documents::TDocument &doc = open();
    doc.newRecord();
    // The reference stays in use across saves and new records, so the checks below see what a save
    // has put back into the same header.
    db::DataSet &h = doc.header();
    h.fieldByName(QStringLiteral("INVOICENUMBER")).setValue(QStringLiteral("1002"));
    h.fieldByName(QStringLiteral("CUSTOMER")).setValue(QStringLiteral("Harbour Marine"));
    h.fieldByName(QStringLiteral("CHARGEFREIGHT")).setValue(1);
    h.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).setValue(QStringLiteral("10"));
    h.fieldByName(QStringLiteral("FREIGHTTAXAMOUNT")).setValue(QStringLiteral("1.5"));
    // Stale totals typed into the record are not the database's.
    h.fieldByName(QStringLiteral("INVOICETOTALAMOUNT")).setValue(QStringLiteral("5"));
    // This line is worth 30 + 4.50 = 34.50 and the next 20 + 3 = 23.00. With freight of 10 + 1.50
    // the invoice comes to 69.00.
    doc.addLine(QStringLiteral("qryDetailLines_"),
                {{QStringLiteral("GROUPNO"), 1}, {QStringLiteral("LINENUMBER"), 10}, {QStringLiteral("LINECODE"), QStringLiteral("ROPE")},
                 {QStringLiteral("INVOICEQTY"), 3}, {QStringLiteral("EXTENDEDNETTPRICE"), QStringLiteral("30")},
                 {QStringLiteral("EXTENDEDTAX"), QStringLiteral("4.5")}});
    doc.addLine(QStringLiteral("qryDetailLines_"),
                {{QStringLiteral("GROUPNO"), 1}, {QStringLiteral("LINENUMBER"), 20}, {QStringLiteral("LINECODE"), QStringLiteral("CHAIN")},
                 {QStringLiteral("INVOICEQTY"), 2}, {QStringLiteral("EXTENDEDNETTPRICE"), QStringLiteral("20")},
                 {QStringLiteral("EXTENDEDTAX"), QStringLiteral("3")}});
    // The order number belongs to the group, not to a line. The header's GROUPORDERNUMBERS is
    // expected to be filled from it by the save.
    doc.addLine(QStringLiteral("qryInvoiceGrouping_"), {{QStringLiteral("GROUPNO"), 1}, {QStringLiteral("ORDERNUMBER"), QStringLiteral("SO5")}});
    documents::SaveSalesInvoice(doc);

    EXPECT_EQ(db::variantText(h.fieldByName(QStringLiteral("INVOICETOTALAMOUNT")).value()), QStringLiteral("69.00"));
    // Nothing has been paid, so the balance equals the total. The typed total of 5 has left no
    // trace in either.
    EXPECT_EQ(db::variantText(h.fieldByName(QStringLiteral("BALANCEDUE")).value()), QStringLiteral("69.00"));
    // The test never sets a status; the save brings it back with the record.
    EXPECT_EQ(h.fieldByName(QStringLiteral("INVOICESTATUS")).asString(), QStringLiteral("Planned"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("GROUPORDERNUMBERS")).asString(), QStringLiteral("SO5"));
    // The tax includes the freight's: 4.50 + 3 + 1.50 = 9.00.
    EXPECT_EQ(stored(QStringLiteral("select INVOICETAXAMOUNT from SALESINVOICEHEADER where INVOICENUMBER = '1002'")),
              QStringLiteral("9.00"));

    // Lines read by group and line number; a deleted line lowers the totals.
    ASSERT_EQ(doc.lines(QStringLiteral("qryDetailLines_")).recordCount(), 2);
    EXPECT_EQ(doc.lines(QStringLiteral("qryDetailLines_")).valueAt(0, QStringLiteral("LINECODE")).toString(), QStringLiteral("ROPE"));
    // Lines are counted from 0, so this removes CHAIN. The total is read after the next save,
    // since the database works it out: 69 - 23 = 46.00, with the freight unchanged.
    doc.deleteLine(QStringLiteral("qryDetailLines_"), 1);
    documents::SaveSalesInvoice(doc);
    EXPECT_EQ(db::variantText(h.fieldByName(QStringLiteral("INVOICETOTALAMOUNT")).value()), QStringLiteral("46.00"));
}

TEST_F(InvoiceDocumentTest, FreightTaxAtTheRateOfItsCode)
{
    rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('FT', 12.5)")});
    struct Case {
        bool taxable;
        const char *code;
        const char *expected; // tax|total
    };
    // Tax of 12.5 % on 80 is 10. It is 0 when freight is not taxable, whatever the code, and also
    // for a code this test gives no rate, which is not an error.
    const Case cases[] = {{true, "FT", "10|90"}, {false, "FT", "0|80"}, {true, "NONE", "0|80"}};
    for (const Case &c : cases) {
        const documents::FreightAmounts f = documents::FreightTotals(QStringLiteral("80.00"), c.taxable, QLatin1String(c.code));
        // normalized() drops trailing zeros, so 10.00 compares as "10" and the check is on the
        // value, not the number of decimals.
        EXPECT_EQ(f.tax.normalized().toString() + QLatin1Char('|') + f.total.normalized().toString(), QLatin1String(c.expected)) << c.code;
    }
}

} // namespace

namespace {

TEST_F(InvoiceDocumentTest, HeaderPostNeedsABillingCustomerThenTakesANumberAndItsFreight)
{
    // Restarting the sequence at a known value makes the numbers predictable; the first one taken
    // is 1001.
    rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('FT', 12.5)"),
          QStringLiteral("alter sequence SALESINVOICENO restart with 1000")});
    documents::TDocument &doc = open();
    doc.newRecord();
    db::DataSet &h = doc.header();
    h.fieldByName(QStringLiteral("INVOICETYPE")).setValue(QStringLiteral("Direct Invoice"));
    h.fieldByName(QStringLiteral("FREIGHTTAXABLE")).setValue(1);
    h.fieldByName(QStringLiteral("FREIGHTTAXCODE")).setValue(QStringLiteral("FT"));
    h.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).setValue(QStringLiteral("80"));
    try {
        invoicing::PrepareInvoiceHeaderPost(h);
        // Reached only when no refusal was thrown. It marks the test as failed but lets the later
        // checks run.
        ADD_FAILURE() << "posted without a billing customer";
    } catch (const core::RecordRefused &refused) {
        EXPECT_EQ(refused.text(), QStringLiteral("Please select a Billing Customer"));
    }
    // A refusal leaves the record as it was: still being inserted, without a number, and with
    // nothing stored, so the user can choose a customer and post again.
    EXPECT_TRUE(h.fieldByName(QStringLiteral("INVOICENUMBER")).asString().isEmpty());
    EXPECT_EQ(h.state(), db::DataSetState::Insert);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 0);

    h.fieldByName(QStringLiteral("CUSTOMER")).setValue(QStringLiteral("Harbour Marine"));
    invoicing::PrepareInvoiceHeaderPost(h);
    // Getting 1001 on the second attempt shows that the refused one used up no number. The
    // customer must therefore be checked before the sequence is asked.
    EXPECT_EQ(h.fieldByName(QStringLiteral("INVOICENUMBER")).asString(), QStringLiteral("1001"));
    EXPECT_EQ(db::variantText(h.fieldByName(QStringLiteral("FREIGHTTAXAMOUNT")).value()), QStringLiteral("10.00"));
    EXPECT_EQ(db::variantText(h.fieldByName(QStringLiteral("FREIGHTTOTALAMOUNT")).value()), QStringLiteral("90.00"));
    documents::SaveSalesInvoice(doc);
    // The header holds freight of 90.00, but CHARGEFREIGHT is not set here, unlike in the first
    // test, and there are no lines, so the stored totals are zero.
    EXPECT_EQ(stored(QStringLiteral("select INVOICETOTALAMOUNT || '|' || INVOICETAXAMOUNT from SALESINVOICEHEADER "
                                    "where INVOICENUMBER = '1001'")),
              QStringLiteral("0.00|0.00"));

    // A reversal credit being copied carries no header freight.
    doc.newRecord();
    h.fieldByName(QStringLiteral("CUSTOMER")).setValue(QStringLiteral("Harbour Marine"));
    h.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).setValue(QStringLiteral("80"));
    // With the second argument true the typed freight of 80 is cleared, nett and total alike. The
    // customer is still needed and the next number is still taken.
    invoicing::PrepareInvoiceHeaderPost(h, true);
    EXPECT_EQ(h.fieldByName(QStringLiteral("INVOICENUMBER")).asString(), QStringLiteral("1002"));
    EXPECT_EQ(db::variantText(h.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).value()) + QLatin1Char('|')
                  + db::variantText(h.fieldByName(QStringLiteral("FREIGHTTOTALAMOUNT")).value()),
              QStringLiteral("0.00|0.00"));
}

} // namespace
