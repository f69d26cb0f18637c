// Supplier invoices matched to posted receipts: which receipts a batch is
// offered (the billing suppliers, posted, not fully matched, on no open
// batch), the copy of their open lines in one unit of work, the database's
// refusal of a receipt another open batch holds, a typed extension and the
// unit price it sets, and the rules of a matched line.
#include "../documents/documentstest.h"

#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"
#include "purchasing/frmextlineprice.h"
#include "purchasing/receiptmatching.h"

namespace {

using db::Decimal;

Decimal matchDec(const char *Text)
{
    return Decimal::parse(QLatin1String(Text));
}

class ReceiptMatchingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, USEBILLSUPPLIER, BILLINGSUPPLIER) values "
                             "('Harbour North', 1, 'HARBOUR FASTENERS')"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, USEBILLSUPPLIER, BILLINGSUPPLIER) values "
                             "('Harbour South', 0, 'Harbour Fasteners')"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, "
                             "DEFAULTRECEIPTWHOUSE, DEFAULTRECEIPTLOCATION) values ('WIDGET', 'Widget', 'EA', "
                             "'Active', 'MAIN', 'A1')"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('WIDGET', 'EA', 1)"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')")});
    }

    // A posted receipt of Supplier's order: one line per quantity, each at
    // 10.00; its number.
    qint64 postedReceipt(const QString &Supplier, const QList<int> &Quantities, bool Post = true)
    {
        const QString order = QStringLiteral("PO%1").arg(++m_orders);
        exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDATE) values "
                            "(:O, 'Open', :S, '2026-02-20')"),
             {{QStringLiteral("O"), order}, {QStringLiteral("S"), Supplier}});
        int line = 0;
        for (int q : Quantities)
            exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                                "LINEUNIT, ORDERQTY, ORDERUNITPRICE, TAXCODE) values (:O, %1, 'Open', 'Item Code', "
                                "'WIDGET', 'EA', %2, 10, 'GST')")
                     .arg((++line) * 10)
                     .arg(qMax(q, 1)),
                 {{QStringLiteral("O"), order}});
        exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER, RECEIPTREFERENCE) "
                            "values (:O, 'Receipts for Order', :S, 'Delivery')"),
             {{QStringLiteral("O"), order}, {QStringLiteral("S"), Supplier}});
        const qint64 receipt = committed(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toLongLong();
        line = 0;
        for (int q : Quantities)
            exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = %1 where RECEIPTNUMBER = %2 and "
                                "LINENUMBER = %3")
                     .arg(q)
                     .arg(receipt)
                     .arg((++line) * 10));
        if (Post)
            exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER = %1")
                     .arg(receipt));
        refreshReads();
        return receipt;
    }
    qint64 batch(const QString &Supplier = QStringLiteral("Harbour Fasteners"))
    {
        rows({QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVREFERENCE, PURCHASEINVSTYLE, "
                             "DEFAULTALLOCATIONTYPE) values ('%1', 'Matched', 'Invoice Matched to Receipts', 'Default')")
                  .arg(Supplier)});
        return committed(QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES")).toLongLong();
    }
    static QList<qint64> offered(const QString &Supplier)
    {
        QList<qint64> numbers;
        for (const purchasing::MatchingCandidate &c : purchasing::ListReceiptsForMatching(Supplier))
            numbers << c.ReceiptNumber;
        return numbers;
    }
    static int copy(qint64 Batch, const QList<qint64> &Receipts)
    {
        QStringList texts;
        for (qint64 r : Receipts)
            texts << QString::number(r);
        const int n = purchasing::CopyReceiptLinesToBatch(core::dmModule()->WriteTransaction, Batch, texts);
        refreshReads();
        return n;
    }
    QString lines(qint64 Batch, const char *Columns = "RECEIPTNUMBER || ':' || LINENUMBER || ':' || RECEIPTQTY || "
                                                      "':' || INVOICEQTY || ':' || INVOICEUNITPRICE")
    {
        return db::variantText(committed(
            QStringLiteral("select list(V, ';') from (select %1 as V from PURCHASEINVOICELINES where "
                           "INVOICEBATCHNO = %2 order by SYSUNIQUEID)")
                .arg(QLatin1String(Columns))
                .arg(Batch)));
    }
    int m_orders = 0;
};

// Offered: the batch supplier's and its billed supplier's posted receipts
// with something left to match. Not offered: one not posted, one fully
// matched, one of a supplier that no longer uses the billing supplier, one
// already on an open batch (this one included); a posted batch frees it.
TEST_F(ReceiptMatchingTest, OffersPostedReceiptsOfTheBillingSuppliersOnNoOpenBatch)
{
    const qint64 own = postedReceipt(QStringLiteral("Harbour Fasteners"), {3});
    const qint64 billed = postedReceipt(QStringLiteral("Harbour North"), {2});
    postedReceipt(QStringLiteral("Harbour South"), {2});
    postedReceipt(QStringLiteral("Harbour Fasteners"), {2}, false);
    const qint64 matched = postedReceipt(QStringLiteral("Harbour Fasteners"), {2});
    rows({QStringLiteral("update PURCHASERECEIPTLINES set MATCHEDLINEQTY = RECEIPTQTY, MATCHEDLINESTATUS = "
                         "'Fully Matched' where RECEIPTNUMBER = %1")
              .arg(matched)});
    EXPECT_EQ(offered(QStringLiteral("Harbour Fasteners")), (QList<qint64>{own, billed}));
    EXPECT_EQ(offered(QStringLiteral("harbour fasteners")), (QList<qint64>{own, billed}));
    EXPECT_TRUE(offered(QStringLiteral("Nobody")).isEmpty());
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select list(BILLSUPPLIER, ';') from RETURN_SUPPLIERSFORBILLING('harbour fasteners')"))),
              QStringLiteral("Harbour Fasteners;Harbour North"));

    const qint64 b = batch();
    copy(b, {own});
    EXPECT_TRUE(purchasing::IsReceiptOnOpenInvoiceBatch(own));
    EXPECT_FALSE(purchasing::IsReceiptOnOpenInvoiceBatch(billed));
    EXPECT_EQ(offered(QStringLiteral("Harbour Fasteners")), (QList<qint64>{billed}));
}

// Received 10 with 4 matched is copied as 6, nothing invoiced, at the
// receipt's price; two receipts copy both sets of lines, the line numbers
// repeating, ordered by receipt and line.
TEST_F(ReceiptMatchingTest, CopiesWhatIsLeftOfEachOpenLine)
{
    const qint64 first = postedReceipt(QStringLiteral("Harbour Fasteners"), {10, 3});
    const qint64 second = postedReceipt(QStringLiteral("Harbour North"), {5});
    rows({QStringLiteral("update PURCHASERECEIPTLINES set MATCHEDLINEQTY = 4, MATCHEDLINESTATUS = 'Some Matched' "
                         "where RECEIPTNUMBER = %1 and LINENUMBER = 10")
              .arg(first)});
    const qint64 b = batch();
    EXPECT_EQ(copy(b, {second, first}), 3);
    EXPECT_EQ(lines(b), QStringLiteral("%1:10:6.0000:0.0000:10.0000;%1:20:3.0000:0.0000:10.0000;"
                                       "%2:10:5.0000:0.0000:10.0000")
                            .arg(first)
                            .arg(second));
    EXPECT_EQ(lines(b, "coalesce(LINESELECTED, 0) || coalesce(CLOSERECEIPTLINEMATCHING, 0) || ALLOCATIONTYPE"),
              QStringLiteral("00Inventory;00Inventory;00Inventory"));
}

// A receipt held by another open batch is refused by name, and nothing of
// the copy stays (the other receipt of the same copy included); once that
// batch is posted the receipt may be copied again.
TEST_F(ReceiptMatchingTest, AReceiptIsMatchedOnOneOpenBatchOnly)
{
    const qint64 free = postedReceipt(QStringLiteral("Harbour Fasteners"), {2});
    const qint64 held = postedReceipt(QStringLiteral("Harbour Fasteners"), {3});
    const qint64 one = batch();
    const qint64 two = batch();
    copy(one, {held});
    try {
        copy(two, {free, held});
        ADD_FAILURE() << "the copy was not refused";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QStringLiteral("Sorry - Receipt %1 is already being matched on Supplier Invoice Batch %2").arg(held).arg(one)))
            << e.what();
    }
    EXPECT_EQ(lines(two), QString());
    EXPECT_EQ(copy(two, {free}), 1);
}

// A typed extension sets the unit price it makes of the quantity (the
// whole extension at quantity 0); a later quantity works the extension
// out again.
TEST_F(ReceiptMatchingTest, ATypedExtensionSetsTheUnitPrice)
{
    const qint64 b = batch();
    rows({QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, CODETYPE, LINECODE, TAXCODE, "
                         "INVOICEQTY, INVOICEUNITPRICE) values (%1, 10, 'Item Code', 'WIDGET', 'GST', 3, 5)")
              .arg(b),
          QStringLiteral("update PURCHASEINVOICELINES set EXTENDEDNETTLINEPRICE = 100 where INVOICEBATCHNO = %1").arg(b)});
    EXPECT_EQ(lines(b, "EXTENDEDNETTLINEPRICE || ':' || INVOICEUNITPRICE || ':' || EXTENDEDLINEPRICE"),
              QStringLiteral("100.00:33.3333:115.00"));
    rows({QStringLiteral("update PURCHASEINVOICELINES set INVOICEQTY = 0 where INVOICEBATCHNO = %1").arg(b),
          QStringLiteral("update PURCHASEINVOICELINES set EXTENDEDNETTLINEPRICE = 100 where INVOICEBATCHNO = %1").arg(b)});
    EXPECT_EQ(lines(b, "EXTENDEDNETTLINEPRICE || ':' || INVOICEUNITPRICE"), QStringLiteral("100.00:100.0000"));
    rows({QStringLiteral("update PURCHASEINVOICELINES set INVOICEQTY = 2 where INVOICEBATCHNO = %1").arg(b)});
    EXPECT_EQ(lines(b, "EXTENDEDNETTLINEPRICE || ':' || INVOICEUNITPRICE"), QStringLiteral("200.00:100.0000"));
}

// The rules of a matched line, from the receipt quantities of the cases
// worked by hand: 'Match' sets the whole quantity, a typed quantity ticks
// it, the close box follows, the save compares absolute values.
TEST(ReceiptMatchingRules, MatchQuantityCloseAndSave)
{
    EXPECT_EQ(purchasing::InvoiceQtyForMatch(true, matchDec("6")), matchDec("6"));
    EXPECT_EQ(purchasing::InvoiceQtyForMatch(false, matchDec("6")), matchDec("0"));
    EXPECT_TRUE(purchasing::MatchForInvoiceQty(matchDec("4"), false));
    EXPECT_FALSE(purchasing::MatchForInvoiceQty(matchDec("0"), false));
    EXPECT_TRUE(purchasing::MatchForInvoiceQty(matchDec("0"), true));

    const auto all = purchasing::CloseForFutureMatchingState(matchDec("6"), matchDec("6"), true, true);
    EXPECT_FALSE(all.Enabled);
    EXPECT_EQ(all.Value, std::optional<bool>(true));
    const auto part = purchasing::CloseForFutureMatchingState(matchDec("4"), matchDec("6"), true, true);
    EXPECT_TRUE(part.Enabled);
    EXPECT_FALSE(part.Value.has_value());
    const auto none = purchasing::CloseForFutureMatchingState(matchDec("0"), matchDec("6"), false, true);
    EXPECT_EQ(none.Value, std::optional<bool>(false));
    EXPECT_FALSE(purchasing::CloseForFutureMatchingState(matchDec("6"), matchDec("6"), true, false).Value.has_value());

    const struct {
        const char *invoice, *receipt;
        bool refused;
    } saves[] = {{"6", "6", false}, {"7", "6", true}, {"-3", "-3", false}, {"-2", "-3", false}, {"-4", "-3", true}};
    for (const auto &s : saves)
        EXPECT_EQ(purchasing::MatchedLineRefusal(matchDec(s.invoice), matchDec(s.receipt)),
                  s.refused ? purchasing::kInvoiceQtyAboveReceiptQty : QString())
            << s.invoice << " of " << s.receipt;

    EXPECT_EQ(purchasing::ReceiptUnitPriceFromExtended(matchDec("100"), matchDec("0")), matchDec("100"));
    EXPECT_EQ(purchasing::ReceiptUnitPriceFromExtended(matchDec("100"), matchDec("3")), matchDec("33.3333"));
}

} // namespace
