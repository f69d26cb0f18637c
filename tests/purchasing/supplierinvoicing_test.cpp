// The supplier invoicing screen driven as a user drives it: a new batch as
// a new user enters it (the supplier it was opened with, its credit terms,
// the database's number, the defaults), the charges and the paper
// invoice's values typed, posting a matched batch and the database's
// refusal of one, the delete of a posted batch, the approval box, and the
// list without posted batches.
#include "../documents/documentstest.h"

#include "documents/batchlines.h"
#include "documents/pickers.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "purchasing/frmpurchaseinvoicing.h"
#include "purchasing/frmpurchasereceiptsmatching.h"
#include "purchasing/receiptmatching.h"
#include "platform/db/dataset.h"
#include "purchasing/purchaseinvoicerules.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

using purchasing::TfrmPurchaseInvoicing;

// Fixture shared by the tests below. SetUp seeds one supplier, two tax codes, one item and one
// open order, and the helpers drive the real screen through its editors and actions. Tests read
// results two ways: value() gives what the open dataset holds, unsaved edits included, while
// stored() and committed() give what the database keeps. Message boxes are answered by a callback,
// so no test waits for a person.
class SupplierInvoicingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        purchasing::RegisterPurchaseInvoicingScreens();
        rows({QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, CREDITTERM) values ('Harbour Fasteners', '30 Days')"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('LOW', 12.5)"),
              QStringLiteral("update PURCHASERULES set DEFAULTCHARGESTAXCODE = 'GST'"),
              QStringLiteral("update USERMASTER set ALLOWAPPROVALS = 1 where USERNAME = 'ADMIN'"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, "
                             "DEFAULTRECEIPTWHOUSE, DEFAULTRECEIPTLOCATION) values ('WIDGET', 'Widget', 'EA', "
                             "'Active', 'MAIN', 'A1')"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('WIDGET', 'EA', 1)"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDATE) "
                             "values ('PO1002', 'Open', 'Harbour Fasteners', '2026-02-20')"),
              QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                             "LINEUNIT, ORDERQTY, ORDERUNITPRICE, TAXCODE) values ('PO1002', 10, 'Open', 'Item Code', "
                             "'WIDGET', 'EA', 3, 10, 'GST')")});
        // Each message is noted before it is answered, so asked holds the texts in the order they
        // came. The post question gets answerPost, the one text a test put in yesTo gets Yes, and
        // the rest get their own default button. An unexpected message therefore doesn't stop a
        // test, but it does show up in asked.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            if (r.text == purchasing::kPostInvoiceQuestion)
                return int(answerPost);
            if (r.text == yesTo)
                return int(ui::mrYes);
            return ui::modalResultOf(r.defaultButton);
        });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it is taken out before the fixture goes away;
        // left in place it would write to a destroyed object at the next message.
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }

    // A batch number opens that stored batch; an empty one with a supplier gives the screen on
    // which Add starts a batch for that supplier. The result is null when no screen came up, which
    // is why callers assert it before using it.
    TfrmPurchaseInvoicing *open(const QString &batch = QString(), const QString &supplier = QString())
    {
        purchasing::ShowPurchaseInvoicing(batch, supplier);
        TfrmPurchaseInvoicing *f = purchasing::PurchaseInvoicingScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }
    // Lets queued work and short timers of the screen run before a test looks at the result.
    // Twelve rounds of 10 ms give about 120 ms, and type() uses three rounds for about 30 ms. Work
    // that takes longer needs its own wait, as the test of the unknown item does with 650 ms.
    static void settle(int rounds = 12)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // Typed into the editor and left with Tab, as a user does.
    static void type(TfrmPurchaseInvoicing *f, const char *editor, const QString &text)
    {
        // The old content is selected and deleted first, since an editor may already show a figure
        // such as 0.00 and the keys would otherwise be mixed with it. The Tab moves the focus
        // away, and the tests rely on leaving the editor to carry the text into the field and work
        // out what depends on it. The ASSERT ends this helper alone, so the calling test goes on
        // after a failure here.
        auto *edit = f->component<QLineEdit>(QLatin1String(editor));
        ASSERT_NE(edit, nullptr) << editor;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle(3);
    }
    static QString value(TfrmPurchaseInvoicing *f, const char *field)
    {
        // Reads the current row of the open entry dataset, so it shows typed values before they
        // are saved. Compare with stored() to prove that a value reached the database.
        return db::variantText(f->qryMasterEntry_->fieldByName(QLatin1String(field)).value());
    }
    QString stored(const QString &columns, const QString &where) const
    {
        // The query must give a single value, so callers join several columns with '|' into one
        // text. In SQL a null in such a chain makes the whole text null, so a match also proves
        // that none of the joined columns is null.
        const QVariant v = committed(QStringLiteral("select %1 from PURCHASEINVOICES where %2").arg(columns, where));
        return db::variantText(v);
    }
    // Receipt 1 of PO1002 posted with 3 received, and a matched batch of its
    // line for Qty; the batch's number.
    int matchedBatch(const char *Qty = "3")
    {
        // Only the receipt's header is inserted; its lines appear with it in the database, copied
        // from the order, and the next statement fills in their quantity. The quantity must be
        // there before the status becomes 'Updated', because that is what makes it a posted
        // receipt of 3. The updates have no where clause and so touch every receipt in the table.
        rows({QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) values ('PO1002', "
                             "'Receipts for Order', 'Harbour Fasteners')"),
              QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = 3"),
              QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated'"),
              QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVREFERENCE) values ('Harbour "
                             "Fasteners', 'Bolts February')")});
        // The database hands out the batch number, so it is read back as the highest one. That
        // holds because nothing else inserts batches between the two statements.
        const int n = committed(QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES")).toInt();
        // One invoice line is made from each receipt line, tied to it by SYSUNIQUEID. RECEIPTQTY
        // is what is still to be matched, received less already matched: 3 - 0 = 3 for a fresh
        // receipt. The invoiced quantity is the caller's Qty, and the line is already ticked and
        // priced at 10.
        rows({QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINESELECTED, RECEIPTNUMBER, LINENUMBER, "
                             "CODETYPE, LINECODE, TAXCODE, RECEIPTQTY, INVOICEQTY, INVOICEUNITPRICE, "
                             "RECEIPTLINESYSUNIQUEID) select %1, 1, RECEIPTNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "'GST', RECEIPTQTY - MATCHEDLINEQTY, %2, 10, SYSUNIQUEID from PURCHASERECEIPTLINES")
                  .arg(n)
                  .arg(QLatin1String(Qty))});
        return n;
    }
    // The list's row of the batch made current, on the List page.
    static void onListRow(TfrmPurchaseInvoicing *f, int batch)
    {
        // The page is changed before the row is located, because Delete is to act on the list's
        // current row here and not on the batch open in Detail. The batch must be in the list as
        // it is filtered at that moment, so a posted one needs chbxListStatus ticked first.
        f->pcMaster->setCurrentWidget(f->tsList);
        settle();
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("INVOICEBATCHNO"), batch));
        settle();
    }

    // Texts of the messages so far. Tests clear it just before the action they examine, so that an
    // exact comparison covers that action alone.
    QStringList asked;
    // The answer to the post question; Yes unless a test sets it to No.
    int answerPost = ui::mrYes;
    // The exact text of one further question to be answered with Yes, for a test that must not
    // take the default button.
    QString yesTo;
};

// Opened with the supplier, Add gives Detail with it and its terms; no
// number until the save, then the generator's next; the row as stored;
// the charges and the paper invoice typed.
TEST_F(SupplierInvoicingTest, ANewBatchIsEnteredAsANewUserWould)
{
    TfrmPurchaseInvoicing *f = open(QString(), QStringLiteral("Harbour Fasteners"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Invoicing"));
    // An increment of 0 reads the generator without moving it, so next is the number the save
    // should draw. Reading it with an increment of 1 would use that number up and make the check
    // fail.
    const int next = committed(QStringLiteral("select gen_id(PURCHASEINVOICENO, 0) + 1 from rdb$database")).toInt();
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->component<QLineEdit>(QStringLiteral("edtSupplier"))->text(), QStringLiteral("Harbour Fasteners"));
    EXPECT_EQ(f->component<QLineEdit>(QStringLiteral("edtCreditTerm"))->text(), QStringLiteral("30 Days"));
    EXPECT_TRUE(f->component<QLineEdit>(QStringLiteral("edtInvoiceBatchNo"))->text().isEmpty());
    // There is no stored batch yet, so there is nothing to post.
    EXPECT_FALSE(f->btnPostBatch->isEnabled());
    // Its money shows the table's 0.00 before the save, not blanks.
    for (const char *money : {"edtFreightNett", "edtFreightTax", "edtFreightTotal", "edtOtherNett", "edtOtherTax",
                              "edtOtherTotal", "edtSupplierNett", "edtSupplierTax", "edtSupplierTotal",
                              "edtBatchAdditional", "edtBatchNett", "edtBatchTax", "edtBatchTotal",
                              "edtBatchDifference"}) {
        SCOPED_TRACE(money);
        EXPECT_EQ(f->component<QLineEdit>(QLatin1String(money))->text(), QStringLiteral("0.00"));
    }

    // One typed value and the figures expected after it. The names of the two fields checked are
    // made from field by adding TAX and TOTAL, as in ADDITIONALFREIGHTTAX and
    // ADDITIONALFREIGHTTOTAL.
    struct Step {
        const char *editor;
        const char *text;
        const char *field;
        const char *tax;
        const char *total;
    };
    // The steps build on each other, so their order matters. A nett of 100 at 15 percent gives 15
    // and 115. A tax typed as 14.50 is accepted and changes only the total, to 114.5. A new nett
    // of 200 then works the tax out afresh, 30 and 230, and the typed 14.50 is gone.
    const Step steps[] = {{"edtFreightNett", "100", "ADDITIONALFREIGHT", "15", "115"},
                          {"edtFreightTax", "14.50", "ADDITIONALFREIGHT", "14.5", "114.5"},
                          {"edtFreightNett", "200", "ADDITIONALFREIGHT", "30", "230"}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.editor);
        type(f, s.editor, QLatin1String(s.text));
        EXPECT_EQ(documents::decimalValue(f->qryMasterEntry_->fieldByName(QLatin1String(s.field) + QStringLiteral("TAX")).value()),
                  db::Decimal::parse(QLatin1String(s.tax)));
        EXPECT_EQ(documents::decimalValue(f->qryMasterEntry_->fieldByName(QLatin1String(s.field) + QStringLiteral("TOTAL")).value()),
                  db::Decimal::parse(QLatin1String(s.total)));
    }
    // The code is typed before the nett, so the nett is taxed at LOW and not at the default GST.
    // 33.33 at 12.5 percent is 4.16625, kept to four decimals as 4.1663, and the total is 33.33 +
    // 4.1663 = 37.4963. Rounding the tax to cents at this point would give 4.17 and a different
    // total.
    type(f, "edtOtherTaxCode", QStringLiteral("LOW"));
    type(f, "edtOtherNett", QStringLiteral("33.33"));
    EXPECT_EQ(documents::decimalValue(f->qryMasterEntry_->fieldByName(QStringLiteral("ADDITIONALOTHERTAX")).value()),
              db::Decimal::parse(QStringLiteral("4.1663")));
    EXPECT_EQ(documents::decimalValue(f->qryMasterEntry_->fieldByName(QStringLiteral("ADDITIONALOTHERTOTAL")).value()),
              db::Decimal::parse(QStringLiteral("37.4963")));
    // The paper invoice's nett and tax are both typed, as its own figures are copied and not
    // calculated. Only their sum, 1000 + 150 = 1150, is worked out by the screen, and it is there
    // before the save.
    type(f, "edtSupplierNett", QStringLiteral("1000"));
    type(f, "edtSupplierTax", QStringLiteral("150"));
    EXPECT_EQ(documents::decimalValue(f->qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIERINVTOTAL")).value()),
              db::Decimal(1150));

    f->acSave->trigger();
    settle();
    // A refused save would leave the dataset in edit, so the messages shown on the way are printed
    // as the likely reason.
    ASSERT_FALSE(f->qryMasterEntry_->isEditing()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(f, "INVOICEBATCHNO"), QString::number(next));
    // The row holds the defaults nobody typed as well as the typed values. The batch has no lines,
    // so its total is the charges alone: 230 + 37.4963 = 267.4963, stored as 267.50. The
    // difference is the batch less the paper invoice, 267.50 - 1150.00 = -882.50, so a negative
    // figure means the batch is below the paper.
    EXPECT_EQ(stored(QStringLiteral("PURCHASEINVSTATUS || '|' || APPROVALSTATUS || '|' || DEFAULTALLOCATIONTYPE || '|' "
                                    "|| ADDITIONALFREIGHTTAXCODE || '|' || ADDITIONALOTHERTAXCODE || '|' || SUPPLIER "
                                    "|| '|' || CREDITTERM || '|' || ADDITIONALFREIGHTNETT || '|' || ADDITIONALOTHERTAX "
                                    "|| '|' || SUPPLIERINVTOTAL || '|' || BATCHTOTAL || '|' || BATCHDIFFERENCE"),
                     QStringLiteral("INVOICEBATCHNO = %1").arg(next)),
              QStringLiteral("InProgress|Waiting Approval|Default|GST|LOW|Harbour Fasteners|30 Days|200.00|4.1663|"
                             "1150.00|267.50|-882.50"));
}

// The panel with "Select All Lines" and "De-Select All Lines" belongs to
// the matched style: a new batch switched to direct entry hides it, and
// back to matched shows it again.
TEST_F(SupplierInvoicingTest, TheSelectAllPanelFollowsTheStyle)
{
    TfrmPurchaseInvoicing *f = open(QString(), QStringLiteral("Harbour Fasteners"));
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    // The test starts from the matched style, which a new batch has by default; the panel's first
    // check is meaningless without it.
    ASSERT_EQ(value(f, "PURCHASEINVSTYLE"), QStringLiteral("Invoice Matched to Receipts"));
    auto *panel = f->findChild<QWidget *>(QStringLiteral("pnlSelectAllLines"));
    ASSERT_TRUE(panel);
    // The screen is on Detail after Add, so widgets on the Lines page are not on display whatever
    // their own state. isVisibleTo asks whether the panel would show if that page did, which is
    // the thing the style decides.
    EXPECT_TRUE(panel->isVisibleTo(f->tsLines));
    // Both buttons sit in the panel, so hiding the panel hides them too and they need no check of
    // their own at each change of style.
    EXPECT_EQ(f->btnSelectAllLines->parentWidget(), panel);
    EXPECT_EQ(f->btnDeselectAllLines->parentWidget(), panel);
    auto *style = f->component<ui::TDBComboBox>(QStringLiteral("cbxInvoiceStyle"));
    ASSERT_TRUE(style);
    // Walks the box to the wanted word with the arrow keys, as the keyboard changes it, and reads
    // the field after each key to see whether it has followed. The number of entries bounds the
    // loop, so a field that doesn't follow ends in the failed assertion and not in an endless
    // loop.
    const auto choose = [&](const QString &word) {
        style->setFocus();
        for (int i = 0; i < style->count() && value(f, "PURCHASEINVSTYLE") != word; ++i) {
            QTest::keyClick(style, style->findText(word) > style->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
            settle(3);
        }
        ASSERT_EQ(value(f, "PURCHASEINVSTYLE"), word);
    };
    choose(QStringLiteral("Direct Invoice Entry"));
    EXPECT_FALSE(panel->isVisibleTo(f->tsLines));
    choose(QStringLiteral("Invoice Matched to Receipts"));
    EXPECT_TRUE(panel->isVisibleTo(f->tsLines));
    // The last choice before the save is direct entry, so that a direct batch is what gets stored
    // and then looked at on the Lines page.
    choose(QStringLiteral("Direct Invoice Entry"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(f->qryMasterEntry_->isEditing()) << asked.join(QLatin1Char('|')).toStdString();
    // A stored direct batch opened again: hidden from the start.
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    EXPECT_FALSE(panel->isVisibleTo(f->tsLines));
    // Asked against the whole form this time, with the Lines page current, so the hidden panel is
    // what keeps the button out of sight.
    EXPECT_FALSE(f->btnSelectAllLines->isVisibleTo(f));
}

// A matched batch whose database total is 1149.99 against the paper
// invoice's 1150: the difference shows as -0.01 and the batch posts all the
// same, matching its receipt.
TEST_F(SupplierInvoicingTest, AMatchedBatchIsPostedAndThenStands)
{
    const int n = matchedBatch();
    // The price is chosen to land a cent below the paper invoice: 3 x 333.33 = 999.99, its tax at
    // 15 percent is 149.9985, or 150.00, and together they make 1149.99. The change is made before
    // the screen opens, so the batch is read with it.
    exec(QStringLiteral("update PURCHASEINVOICELINES set INVOICEUNITPRICE = 333.33"));
    refreshReads();
    TfrmPurchaseInvoicing *f = open(QString::number(n));
    ASSERT_TRUE(f);
    // Opened with a number, the screen goes straight to the batch's Detail page and needs no
    // search in the list.
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(value(f, "BATCHTOTAL"), QStringLiteral("1149.99"));
    type(f, "edtSupplierNett", QStringLiteral("1000"));
    type(f, "edtSupplierTax", QStringLiteral("150"));
    // The editor shows thousands with a comma, so the comma is taken out and the check rests on
    // the amount alone.
    EXPECT_EQ(f->component<QLineEdit>(QStringLiteral("edtSupplierTotal"))->text().remove(QLatin1Char(',')),
              QStringLiteral("1150.00"));
    // 1149.99 - 1150.00 = -0.01, worked out as the supplier's figures are typed and before they
    // are saved.
    EXPECT_EQ(documents::decimalValue(f->qryMasterEntry_->fieldByName(QStringLiteral("BATCHDIFFERENCE")).value()),
              db::Decimal::parse(QStringLiteral("-0.01")));
    f->acSave->trigger();
    settle();
    ASSERT_TRUE(f->btnPostBatch->isEnabled());
    asked.clear();
    f->btnPostBatch->click();
    settle();
    // Exactly these two texts in this order: the question, then the confirmation. A warning about
    // the cent of difference would make the list longer and fail the check.
    EXPECT_EQ(asked, (QStringList{purchasing::kPostInvoiceQuestion, purchasing::kPostInvoiceDone}));
    EXPECT_EQ(value(f, "PURCHASEINVSTATUS"), QStringLiteral("Updated"));
    EXPECT_EQ(stored(QStringLiteral("PURCHASEINVSTATUS || '|' || BATCHDIFFERENCE"), QStringLiteral("INVOICEBATCHNO = %1").arg(n)),
              QStringLiteral("Updated|-0.01"));
    // The post reaches back to the receipt. All 3 received are now matched, so both the line and
    // its header read 'Fully Matched'. The cast drops the decimals of the quantity, and the join
    // gives one row because the receipt has one line.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select cast(L.MATCHEDLINEQTY as integer) || '|' || L.MATCHEDLINESTATUS || '|' || H.MATCHEDSTATUS "
                  "from PURCHASERECEIPTLINES L join PURCHASERECEIPTS H on H.RECEIPTNUMBER = L.RECEIPTNUMBER"))),
              QStringLiteral("3|Fully Matched|Fully Matched"));
    // Read-only now, and not to be posted again.
    EXPECT_FALSE(f->btnPostBatch->isEnabled());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtSupplierNett"))->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());

    // Deleting it from the list is refused, and it keeps its lines.
    f->chbxListStatus->setChecked(true);
    // The list leaves posted batches out unless this box is ticked, so it has to be ticked and the
    // list reloaded before onListRow can find the batch.
    settle();
    onListRow(f, n);
    asked.clear();
    f->acDelete->trigger();
    settle();
    // The refusal comes alone, with no question whether to delete before it.
    EXPECT_EQ(asked, QStringList{purchasing::kUpdatedInvoiceDelete});
    // The count runs over the whole table, which holds just the one line that matchedBatch made.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASEINVOICELINES")).toInt(), 1);

    // Without "Include Updated Status" the posted batch leaves the list.
    f->chbxListStatus->setChecked(false);
    settle();
    EXPECT_FALSE(f->qryMaster_->locate(QStringLiteral("INVOICEBATCHNO"), n));
}

// The database refuses the post of a line already matched in full: its
// text is shown and the batch stays InProgress as stored.
TEST_F(SupplierInvoicingTest, ARefusedPostShowsTheDatabasesText)
{
    const int first = matchedBatch();
    // Setting the status directly in the database matches the receipt just as a post from the
    // screen does, so all 3 received are used up before the second batch is built.
    exec(QStringLiteral("update PURCHASEINVOICES set PURCHASEINVSTATUS = 'Updated' where INVOICEBATCHNO = %1").arg(first));
    // The second batch is written out here because matchedBatch would add a receipt of its own
    // with 3 still to match, and the post would then succeed. This one must point at the receipt
    // line already used up.
    exec(QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER) values ('Harbour Fasteners')"));
    const int n = committed(QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES")).toInt();
    // The line asks for 3 against a receipt line with 3 received and 3 matched, which leaves 0.
    // The database accepts the line itself; the refusal comes with the change of status.
    exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINESELECTED, RECEIPTNUMBER, LINENUMBER, "
                        "LINECODE, INVOICEQTY, INVOICEUNITPRICE, RECEIPTLINESYSUNIQUEID) select %1, 1, RECEIPTNUMBER, "
                        "LINENUMBER, LINECODE, 3, 10, SYSUNIQUEID from PURCHASERECEIPTLINES")
             .arg(n));
    refreshReads();
    TfrmPurchaseInvoicing *f = open(QString::number(n));
    ASSERT_TRUE(f);
    asked.clear();
    f->btnPostBatch->click();
    settle();
    const int receipt = committed(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
    // The question was answered with Yes and the database's refusal follows it. The size is
    // asserted first so that at(1) below has an element to read.
    ASSERT_EQ(asked.size(), 2);
    // The 10 is the line number carried from the order to the receipt, and the 0 is what is left
    // after the first batch: 3 - 3.
    EXPECT_EQ(asked.at(1), QStringLiteral("Receipt line 10 of receipt %1 has only 0 left to match").arg(receipt));
    EXPECT_EQ(value(f, "PURCHASEINVSTATUS"), QStringLiteral("InProgress"));
    // The failed post must not leave the dataset in edit with 'Updated' waiting in it, or a later
    // save could send that status again.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("PURCHASEINVSTATUS"), QStringLiteral("INVOICEBATCHNO = %1").arg(n)),
              QStringLiteral("InProgress"));

    // Declining the question changes nothing either.
    answerPost = ui::mrNo;
    asked.clear();
    f->btnPostBatch->click();
    settle();
    // The question alone: after No neither the database's text nor the confirmation appears.
    EXPECT_EQ(asked, QStringList{purchasing::kPostInvoiceQuestion});
    EXPECT_EQ(value(f, "PURCHASEINVSTATUS"), QStringLiteral("InProgress"));
}

// With approvals in use: the box shows; a batch waiting approval cannot be
// posted; "Approved" by an approver dates it today and enables posting.
TEST_F(SupplierInvoicingTest, ApprovalComesBeforePosting)
{
    // The rule is switched on before the screen is opened, so the screen comes up with approvals
    // in use.
    rows({QStringLiteral("update PURCHASERULES set PURCHASEINVOICEAPPROVALS = 1")});
    const int n = matchedBatch();
    TfrmPurchaseInvoicing *f = open(QString::number(n));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->component<QWidget>(QStringLiteral("grpApproval"))->isVisible());
    // matchedBatch sets no approval status, so the batch has the default 'Waiting Approval', and
    // that holds the post back.
    EXPECT_FALSE(f->btnPostBatch->isEnabled());
    auto *approval = f->component<ui::TDBComboBox>(QStringLiteral("cbxApprovalStatus"));
    ASSERT_TRUE(approval);
    EXPECT_TRUE(approval->isEnabled());
    approval->setFocus();
    // In Qt setCurrentIndex changes the box without the signal a user's choice gives, so
    // textActivated is emitted by hand. Without it the screen would not be told of a choice.
    approval->setCurrentIndex(approval->findText(QStringLiteral("Approved")));
    Q_EMIT approval->textActivated(QStringLiteral("Approved"));
    settle();
    // The first ten characters are the yyyy-MM-dd part, so a time behind the date doesn't matter.
    EXPECT_EQ(value(f, "APPROVALDATE").left(10), QDate::currentDate().toString(Qt::ISODate));
    // No save is triggered in between: choosing "Approved" is enough to enable the post.
    EXPECT_TRUE(f->btnPostBatch->isEnabled());
}

TEST_F(SupplierInvoicingTest, AUserWhoMayNotApproveCannotChangeTheApproval)
{
    // Approvals are in use here as well, so the disabled box below comes from the user's missing
    // right and not from the rule being off.
    rows({QStringLiteral("update PURCHASERULES set PURCHASEINVOICEAPPROVALS = 1"),
          QStringLiteral("insert into USERMASTER (USERNAME, ALLOWAPPROVALS) values ('CLERK', 0)")});
    const int n = matchedBatch();
    // The user changes before the screen is opened, so the screen is built with the rights of
    // CLERK.
    signIn(QStringLiteral("CLERK"), false);
    TfrmPurchaseInvoicing *f = open(QString::number(n));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("cbxApprovalStatus"))->isEnabled());
}

// The purchasing road through the screen: a posted receipt of 3 at 10.00
// is chosen in the dialog of 'Select Receipt Batch for Matching' and
// copied as Receipt Qty 3, nothing invoiced, at 10; 'Match' takes 3 and
// ticks the close box, which it disables; 4 is refused on save; 2 ticks
// 'Match' and frees the close box; the post leaves the receipt no longer
// offered. The dialog closed with its close box adds nothing.
TEST_F(SupplierInvoicingTest, APostedReceiptIsChosenCopiedMatchedAndPosted)
{
    // The receipt is the same as in matchedBatch, but the batch gets no lines, since bringing them
    // in through the dialog is what is tested.
    rows({QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) values ('PO1002', "
                         "'Receipts for Order', 'Harbour Fasteners')"),
          QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = 3"),
          QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated'"),
          QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVREFERENCE, PURCHASEINVSTYLE) values "
                         "('Harbour Fasteners', 'Bolts February', 'Invoice Matched to Receipts')")});
    const int n = committed(QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES")).toInt();
    // Read as a 64-bit number to compare directly with the list of receipt numbers collected in
    // the dialog.
    const qint64 receipt = committed(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toLongLong();
    TfrmPurchaseInvoicing *f = open(QString::number(n));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();

    // Closed with its close box: nothing.
    whenModal([](QWidget *modal) {
        // This handler is set up before the button is clicked because the dialog is modal: the
        // click doesn't return until the dialog is closed, so nothing after it could operate the
        // dialog.
        auto *dialog = qobject_cast<purchasing::TfrmPurchaseReceiptsMatching *>(modal);
        ASSERT_NE(dialog, nullptr);
        // The receipts are ticked before closing, so an empty result proves that closing discards
        // a choice and not merely that nothing was chosen.
        dialog->btnSelectAll->click();
        dialog->close();
    });
    f->btnSelectReceipts->click();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASEINVOICELINES")).toInt(), 0);

    QList<qint64> listed;
    whenModal([&listed](QWidget *modal) {
        auto *dialog = qobject_cast<purchasing::TfrmPurchaseReceiptsMatching *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Purchase Receipts"));
        // The receipts table is read by moving its current row, and this is done before a button
        // is pressed, while the dialog still holds its rows. The numbers go to a list outside the
        // handler and are compared after the dialog has closed.
        for (int r = 0; r < dialog->tblReceipts_->recordCount(); ++r) {
            dialog->tblReceipts_->moveTo(r);
            listed << db::variantInt64(dialog->tblReceipts_->fieldByName(QStringLiteral("ReceiptNumber")).value());
        }
        dialog->btnSelectAll->click();
        dialog->btnOK->click();
    });
    f->btnSelectReceipts->click();
    settle();
    // The posted receipt is offered once, and nothing else with it.
    EXPECT_EQ(listed, QList<qint64>{receipt});
    // The copied line takes the 3 received and the order's price of 10, with nothing invoiced and
    // the tick off. The coalesce is needed because an unset LINESELECTED may be null, and a null
    // would turn the whole joined text into null.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select RECEIPTNUMBER || '|' || RECEIPTQTY || '|' || INVOICEQTY || '|' || INVOICEUNITPRICE || '|' || "
                  "coalesce(LINESELECTED, 0) from PURCHASEINVOICELINES where INVOICEBATCHNO = %1")
                                               .arg(n))),
              QStringLiteral("%1|3.0000|0.0000|10.0000|0").arg(receipt));
    // The copied line is already in the open screen, without the batch being opened again.
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    // The line's receipt date in the company's date format.
    auto *received = f->component<ui::TDBDateEdit>(QStringLiteral("dteMatchReceiptDate"));
    ASSERT_TRUE(received);
    const QDate receivedOn = f->qryDetailLines_->fieldByName(QStringLiteral("RECEIPTDATE")).value().toDate();
    ASSERT_TRUE(receivedOn.isValid());
    EXPECT_EQ(received->date(), receivedOn);
    // The text is compared with the field's date put through the editor's own format, so the check
    // holds whatever format the company uses. The 'T' ruled out next is the mark between date and
    // time in ISO text, which would show if the raw value were displayed.
    EXPECT_EQ(received->text(), receivedOn.toString(received->displayFormat()));
    EXPECT_FALSE(received->text().contains(QLatin1Char('T')));
    EXPECT_TRUE(received->isReadOnly());

    auto *match = f->component<QCheckBox>(QStringLiteral("chkMatch"));
    auto *close = f->component<QCheckBox>(QStringLiteral("chkCloseMatching"));
    ASSERT_TRUE(match && close);
    match->click();
    settle(3);
    // One click takes over the full 3 still to be matched, so the user need not type the quantity.
    EXPECT_EQ(db::variantText(f->qryDetailLines_->fieldByName(QStringLiteral("INVOICEQTY")).value()),
              QStringLiteral("3.0000"));
    // The lines grid shows the tick as a box, not as its stored 1.
    ui::TGridDBTableView *grid = f->documentLinesView();
    ASSERT_TRUE(grid);
    // The column is looked up by its field, so the check doesn't depend on the order in which the
    // grid shows its columns.
    const QModelIndex cell = grid->model()->index(0, int(grid->columns().indexOf(grid->columnByFieldName(
                                                            QStringLiteral("LINESELECTED")))));
    EXPECT_EQ(grid->model()->data(cell, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_NE(grid->model()->data(cell, Qt::DisplayRole).toString(), QStringLiteral("1"));
    // Every caption shows whole: wrapped onto the header's lines, no word
    // wider than its column.
    QHeaderView *header = grid->horizontalHeader();
    EXPECT_TRUE(header->defaultAlignment() & Qt::TextWordWrap);
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // A hidden section has a size of 0, which would give a negative room and fail every word
        // of its caption.
        if (header->isSectionHidden(c))
            continue;
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(caption.toStdString());
        // Two things can cut a caption: a single word wider than the column, which wrapping can't
        // help, and more wrapped lines than the header is high. Both are measured with the
        // header's own font, with a few pixels taken off for the space around the text. The 1000
        // below is just a height large enough not to limit the wrapping.
        const int room = header->sectionSize(c) - 8;
        for (const QString &word : caption.split(QLatin1Char(' ')))
            EXPECT_LE(metrics.horizontalAdvance(word), room);
        EXPECT_LE(metrics.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, caption).height(),
                  header->height() - 4);
    }
    // With 3 of 3 invoiced nothing is left on the receipt line, so its matching closes by itself
    // and the user has no choice to make.
    EXPECT_TRUE(close->isChecked());
    EXPECT_FALSE(close->isEnabled());

    // 4 is above the 3 received. The editor takes it, and the refusal comes with the save; the
    // line then stays in edit so that the quantity can be corrected in place.
    type(f, "edtMatchInvoiceQty", QStringLiteral("4"));
    asked.clear();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(asked.contains(purchasing::kInvoiceQtyAboveReceiptQty)) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f->qryDetailLines_->isEditing());

    type(f, "edtMatchInvoiceQty", QStringLiteral("2"));
    // With 2 of 3 invoiced one is left over, so whether to close the line is now a real choice and
    // the box is free. The line still counts as matched.
    EXPECT_TRUE(match->isChecked());
    EXPECT_TRUE(close->isEnabled());
    type(f, "edtMatchInvoiceQty", QStringLiteral("3"));
    asked.clear();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    // The full quantity is stored with both ticks set. The closing tick was worked out again from
    // the quantity when it went from 2 back to 3.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select INVOICEQTY || '|' || LINESELECTED || '|' || CLOSERECEIPTLINEMATCHING from PURCHASEINVOICELINES "
                  "where INVOICEBATCHNO = %1")
                                               .arg(n))),
              QStringLiteral("3.0000|1|1"));

    asked.clear();
    f->btnPostBatch->click();
    settle();
    // No figures of the paper invoice were typed in this batch, and still just the usual two
    // messages come.
    EXPECT_EQ(asked, (QStringList{purchasing::kPostInvoiceQuestion, purchasing::kPostInvoiceDone}));
    // The same list of receipts the dialog offers from is now empty for the supplier: the 3
    // received are matched in full.
    EXPECT_TRUE(purchasing::ListReceiptsForMatching(QStringLiteral("Harbour Fasteners")).isEmpty());
}

// A line typed into a direct batch: after line 20 the new line is 30, of
// the rules' type, into "Inventory"; made a descriptor line it loses its
// code, unit, description and tax code and goes to "Cost Centre"; an item
// line takes its unit and tax code from the item, and the extension of 100
// on 3 stores 100.00 at 33.3333.
TEST_F(SupplierInvoicingTest, ADirectLineIsTypedAndItsExtensionSetsTheUnitPrice)
{
    rows({QStringLiteral("update PURCHASERULES set DEFAULTINVOICELINETYPE = 'Item Code'"),
          QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) values "
                         "('FREIGHT', 'Freight', 'EA')"),
          QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVREFERENCE, PURCHASEINVSTYLE, "
                         "DEFAULTALLOCATIONTYPE) values ('Harbour Fasteners', 'Direct', 'Direct Invoice Entry', 'Default')")});
    const int n = committed(QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES")).toInt();
    // The existing line has number 20 and not 10, so the 30 expected below shows that numbering
    // goes on from the highest line and doesn't start from a count of lines.
    rows({QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, CODETYPE, LINECODE, TAXCODE, "
                         "INVOICEQTY, INVOICEUNITPRICE) values (%1, 20, 'Descriptor Code', 'FREIGHT', 'GST', 1, 5)")
              .arg(n)});
    TfrmPurchaseInvoicing *f = open(QString::number(n));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_FALSE(f->matchedStyle());
    // On the Lines page Add starts a line of the batch, where on the Detail page it starts a
    // batch.
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryDetailLines_->isEditing());
    const auto line = [f](const char *field) { return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString(); };
    // Numbers go up in tens: 20 + 10 = 30. The type comes from the rule set above, and the batch's
    // 'Default' allocation becomes "Inventory" for an item line.
    EXPECT_EQ(line("LINENUMBER"), QStringLiteral("30"));
    EXPECT_EQ(line("CODETYPE"), QStringLiteral("Item Code"));
    EXPECT_EQ(line("ALLOCATIONTYPE"), QStringLiteral("Inventory"));

    type(f, "edtInvCode", QStringLiteral("WIDGET"));
    EXPECT_EQ(line("LINEUNIT") + '|' + line("LINEDESCRIPTION"), QStringLiteral("EA|Widget"));
    auto *types = f->component<ui::TDBComboBox>(QStringLiteral("cbxInvLineType"));
    ASSERT_TRUE(types);
    types->setFocus();
    // A letter typed into the box picks the entry that begins with it, here 'Descriptor Code'.
    QTest::keyClicks(types, QStringLiteral("D"));
    settle();
    EXPECT_EQ(line("CODETYPE"), QStringLiteral("Descriptor Code"));
    // These came from the item and mean nothing for a descriptor, so a change of type empties
    // them; left standing, WIDGET's unit and description could be saved under another type of
    // code.
    for (const char *cleared : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
        EXPECT_EQ(line(cleared), QString()) << cleared;
    EXPECT_EQ(line("ALLOCATIONTYPE"), QStringLiteral("Cost Centre"));
    auto *kinds = f->component<ui::TDBComboBox>(QStringLiteral("cbxInvAllocationType"));
    ASSERT_TRUE(kinds);
    // The choices offered follow the type too, so the user can't pick "Inventory" for a line that
    // has no stock item.
    EXPECT_NE(kinds->findText(QStringLiteral("Cost Centre")), -1);
    EXPECT_EQ(kinds->findText(QStringLiteral("Inventory")), -1);

    type(f, "edtInvCode", QStringLiteral("FREIGHT"));
    type(f, "edtInvQty", QStringLiteral("3"));
    type(f, "edtInvTaxCode", QStringLiteral("GST"));
    // Read after the last editor was left, to show that the typed values didn't upset the type and
    // the allocation set before.
    EXPECT_EQ(line("CODETYPE") + '|' + line("LINECODE") + '|' + line("INVOICEQTY") + '|' + line("ALLOCATIONTYPE"),
              QStringLiteral("Descriptor Code|FREIGHT|3.0000|Cost Centre"));
    asked.clear();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    // The grid stays on the line just saved, where the button acts.
    EXPECT_EQ(line("LINENUMBER"), QStringLiteral("30"));
    // Set inside the dialog's handler. Without it a button that opens nothing would show up only
    // as a wrong price further down.
    bool extendedAsked = false;
    whenModal([&extendedAsked](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("edtExtendedPrice"));
        ASSERT_NE(edit, nullptr);
        extendedAsked = true;
        QTest::keyClicks(edit, QStringLiteral("100"));
        modal->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    f->component<QPushButton>(QStringLiteral("btnInvExtendedPrice"))->click();
    settle();
    EXPECT_TRUE(extendedAsked);
    // The values are committed although no save is triggered after the dialog. 100 / 3 is kept to
    // four decimals as 33.3333, and 3 x 33.3333 is 99.9999, so the 100.00 shows that the extension
    // is stored as typed or rounded to cents, and the line still adds up to what the user entered.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select EXTENDEDNETTLINEPRICE || '|' || INVOICEUNITPRICE || '|' || ALLOCATIONTYPE from "
                  "PURCHASEINVOICELINES where INVOICEBATCHNO = %1 and LINENUMBER = 30")
                                               .arg(n))),
              QStringLiteral("100.00|33.3333|Cost Centre"));
}

// A direct batch of Harbour Fasteners, whose one catalogue is "A" (another
// supplier's "B" holds the same code at another price).
class DirectLinesTest : public SupplierInvoicingTest {
protected:
    void SetUp() override
    {
        SupplierInvoicingTest::SetUp();
        // Both catalogues hold CAT-ROPE with the same description and unit but at 2.5 and 9, so
        // the price and the catalogue name alone tell from which one a line was filled.
        rows({QStringLiteral("update PURCHASERULES set DEFAULTINVOICELINETYPE = 'Item Code'"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Other Supplies')"),
              QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER, "
                             "CATALOGUESTATUS) values (1, 'A', 'Harbour Fasteners', 'Active')"),
              QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER, "
                             "CATALOGUESTATUS) values (2, 'B', 'Other Supplies', 'Active')"),
              QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                             "STDBUYPRICE) values (1, 'CAT-ROPE', 'Rope 10mm', 'M', 2.5)"),
              QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                             "STDBUYPRICE) values (2, 'CAT-ROPE', 'Rope 10mm', 'M', 9)"),
              QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVREFERENCE, PURCHASEINVSTYLE, "
                             "DEFAULTALLOCATIONTYPE) values ('Harbour Fasteners', 'Direct', 'Direct Invoice Entry', "
                             "'Default')")});
        batch = committed(QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES")).toInt();
    }
    // Opens the fixture's batch on its Lines page, where Add works on lines. Null is passed on to
    // the caller, since an ASSERT can't be used in a function that returns a value.
    TfrmPurchaseInvoicing *linesPage()
    {
        TfrmPurchaseInvoicing *f = open(QString::number(batch));
        if (!f)
            return nullptr;
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }
    // Reads the current line of the open dataset, with edits not yet saved, so a test has to know
    // which line is current.
    static QString line(TfrmPurchaseInvoicing *f, const char *field)
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString();
    }
    // Number of the direct batch that SetUp makes.
    int batch = 0;
};

// An unknown item offers its master; left without the item, the code is
// refused after the wait and emptied. A catalogue code typed is the
// supplier's catalogue "A"'s, at "A"'s standard buy price; saved, the grid
// stays on it.
TEST_F(DirectLinesTest, AnUnknownItemWaitsForItsMasterAndACatalogueLineIsPricedFromItsCatalogue)
{
    // The item master is replaced by a stub that records its calls, so no second screen opens and
    // the item is not created. That is the case under test: the user was sent to the master and
    // came back without the item.
    QList<QVariantList> &masters = stubRoutine(QStringLiteral("ShowItemMaster"));
    // The offer has to be accepted for the master to be opened, so this question is answered with
    // Yes and not with its default button.
    yesTo = QStringLiteral("This Item Code does not exist, do you wish to create it");
    TfrmPurchaseInvoicing *f = linesPage();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryDetailLines_->isEditing());
    asked.clear();
    type(f, "edtInvCode", QStringLiteral("NOPE"));
    EXPECT_EQ(masters.size(), 1);
    // The code stays in the line for now, since the item might still be created while the master
    // is open.
    EXPECT_EQ(line(f, "LINECODE"), QStringLiteral("NOPE")) << "waiting for the master";
    // The screen checks again after a delay of its own, longer than settle() covers, so the test
    // waits it out before looking for the refusal.
    QTest::qWait(650);
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Item Code has not been created, please select another")))
        << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(line(f, "LINECODE"), QString());

    auto *types = f->component<ui::TDBComboBox>(QStringLiteral("cbxInvLineType"));
    ASSERT_TRUE(types);
    types->setFocus();
    // The line whose code was just refused is used again, now as a catalogue line, so one line is
    // stored in the end.
    QTest::keyClicks(types, QStringLiteral("C"));
    settle();
    ASSERT_EQ(line(f, "CODETYPE"), QStringLiteral("Catalogue Code"));
    type(f, "edtInvCode", QStringLiteral("CAT-ROPE"));
    type(f, "edtInvQty", QStringLiteral("4"));
    // Only the code was typed. The catalogue name, unit and description were filled from the
    // supplier's own catalogue, not from "B", which has the same code.
    EXPECT_EQ(line(f, "LINKEDCATALOGUENAME") + '|' + line(f, "LINEUNIT") + '|' + line(f, "LINEDESCRIPTION"),
              QStringLiteral("A|M|Rope 10mm"));
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtInvUnit"))->isEnabled()) << "never on a catalogue line";
    type(f, "edtInvTaxCode", QStringLiteral("GST"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(f->qryDetailLines_->isEditing());
    // The price was never typed: 2.5000 is the standard buy price of "A", where "B" would have
    // given 9.0000. The query needs no line number because the batch has one line.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select LINECODE || '|' || LINKEDCATALOGUENAME || '|' || INVOICEQTY || '|' || INVOICEUNITPRICE "
                  "from PURCHASEINVOICELINES where INVOICEBATCHNO = %1")
                                               .arg(batch))),
              QStringLiteral("CAT-ROPE|A|4.0000|2.5000"));
    EXPECT_EQ(line(f, "LINECODE"), QStringLiteral("CAT-ROPE"));
}

// 'Items' on the tool bar opens the batch items screen for this batch; its
// lines are the batch's, the last one current. A matched batch hides the
// pickers.
// "Set Speed Entry Order" in Related runs the screen's own command: the
// order dialog over the direct-line editors, its choice kept in the rules.
TEST_F(DirectLinesTest, SetSpeedEntryOrderFromRelatedOpensTheOrderDialog)
{
    // The stored order names a direct-line editor, edtInvCode, and speed entry is switched on
    // before the screen reads its rules.
    rows({QStringLiteral("update PURCHASERULES set SPEEDENTRY = 1, SPEEDENTRYORDERPI = 'Code=edtInvCode'")});
    refreshReads();
    TfrmPurchaseInvoicing *f = linesPage();
    ASSERT_TRUE(f);
    QString title;
    whenModal([&title](QWidget *w) {
        // Accepts the dialog as it stands, without moving an entry, so the order written back
        // should equal the one it was opened with.
        auto *d = qobject_cast<documents::TfrmDragSort *>(w);
        ASSERT_NE(d, nullptr) << "no order dialog";
        title = d->windowTitle();
        d->btnOK->click();
    });
    // The entry is looked up by its text in the menu, the way a user finds it, and triggered as a
    // click on it would.
    QAction *entry = nullptr;
    for (QAction *a : f->linksMenu()->actions())
        if (a->text() == QLatin1String("Set Speed Entry Order"))
            entry = a;
    ASSERT_TRUE(entry);
    entry->trigger();
    settle();
    EXPECT_EQ(title, QStringLiteral("Set Speed Entry Order"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The order comes back from the dialog in the same form in which the rules held it, so opening
    // and accepting it changes nothing.
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select SPEEDENTRYORDERPI from PURCHASERULES"))),
              QStringLiteral("Code=edtInvCode"));
}

TEST_F(DirectLinesTest, TheToolBarsItemsAddLinesToTheBatch)
{
    rows({QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, CODETYPE, LINECODE, TAXCODE, "
                         "INVOICEQTY, INVOICEUNITPRICE) values (%1, 10, 'Item Code', 'WIDGET', 'GST', 1, 5)")
              .arg(batch)});
    TfrmPurchaseInvoicing *f = linesPage();
    ASSERT_TRUE(f);
    auto *items = f->component<QAbstractButton>(QStringLiteral("btnBatchItems"));
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->isVisibleTo(f));
    ASSERT_TRUE(items->isEnabled());
    QString title;
    whenModal([&title](QWidget *w) {
        auto *screen = qobject_cast<documents::TfrmBatchEntry *>(w);
        ASSERT_NE(screen, nullptr);
        title = screen->windowTitle();
        // The row is put into the screen directly in place of picking it there, so the test covers
        // what happens to the chosen rows and not how they are chosen.
        documents::BatchSourceRow r;
        r.Code = QStringLiteral("WIDGET");
        r.Description = QStringLiteral("Widget");
        r.Unit = QStringLiteral("EA");
        r.Quantity = db::Decimal(2);
        screen->Rows = {r};
        screen->btnCreate->click();
        // The click on btnBatchItems returns only when this screen is closed, so it is cancelled
        // if Create left it open; otherwise the test would hang in the modal loop.
        if (screen->isVisible())
            screen->btnCancel->click();
    });
    items->click();
    settle();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select count(*) || '|' || max(LINENUMBER) from "
                                                       "PURCHASEINVOICELINES where INVOICEBATCHNO = %1")
                                            .arg(batch))),
              QStringLiteral("2|20"));
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 2);
    EXPECT_EQ(line(f, "LINENUMBER"), QStringLiteral("20"));

    // A second batch, now of the matched style, is made while the first is still open. The screen
    // is then closed and opened with the new number, and f is taken again from open() because the
    // closed screen must not be used.
    const int matched = matchedBatch();
    f->close();
    settle();
    f = open(QString::number(matched));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_TRUE(f->matchedStyle());
    EXPECT_FALSE(f->component<QAbstractButton>(QStringLiteral("btnBatchItems"))->isVisibleTo(f));
}

// The supplier's buy prices price a direct line by its quantity: 10 for
// 1, the break's 9.50 above 4; the unit of an item with buy prices is the
// item's and stays; a descriptor without buy prices keeps its unit open
// and the price typed through a new quantity.
TEST_F(DirectLinesTest, AQuantityAcrossAPriceBreakRepricesAndNoBuyPriceKeepsTheTypedOne)
{
    // The price is 10 up to the break at 4 and 9.50 above it. FREIGHT gets no buy prices, which
    // makes it the opposite case for the second half of the test.
    rows({QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE, BREAK1QTY, "
                         "BREAK1BUYPRICE) values ('WIDGET', 'Harbour Fasteners', 'EA', 10, 4, 9.50)"),
          QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) values "
                         "('FREIGHT', 'Freight', 'EA')")});
    TfrmPurchaseInvoicing *f = linesPage();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    type(f, "edtInvCode", QStringLiteral("WIDGET"));
    type(f, "edtInvQty", QStringLiteral("1"));
    // A quantity of 1 is below the break, so the ordinary price applies without being typed.
    EXPECT_EQ(line(f, "INVOICEUNITPRICE"), QStringLiteral("10.0000"));
    // The buy price is for a unit, here EA, so the unit can't be changed under a price that
    // depends on it.
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtInvUnit"))->isEnabled());
    // 5 is above the break at 4, so the price already in the line is replaced by 9.50.
    type(f, "edtInvQty", QStringLiteral("5"));
    EXPECT_EQ(line(f, "INVOICEUNITPRICE"), QStringLiteral("9.5000"));
    type(f, "edtInvTaxCode", QStringLiteral("GST"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(f->qryDetailLines_->isEditing()) << asked.join(QLatin1Char('|')).toStdString();

    f->acAdd->trigger();
    settle();
    auto *types = f->component<ui::TDBComboBox>(QStringLiteral("cbxInvLineType"));
    types->setFocus();
    QTest::keyClicks(types, QStringLiteral("D"));
    settle();
    type(f, "edtInvCode", QStringLiteral("FREIGHT"));
    EXPECT_TRUE(f->component<QWidget>(QStringLiteral("edtInvUnit"))->isEnabled());
    // The price is typed before the quantity on purpose: the change of quantity is what reprices a
    // line with buy prices, and here it finds none and must leave the 7 alone.
    type(f, "edtInvUnitPrice", QStringLiteral("7"));
    type(f, "edtInvQty", QStringLiteral("2"));
    EXPECT_EQ(line(f, "INVOICEUNITPRICE"), QStringLiteral("7.0000"));
    type(f, "edtInvTaxCode", QStringLiteral("GST"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(f->qryDetailLines_->isEditing()) << asked.join(QLatin1Char('|')).toStdString();
    // The inner query sorts by line number before the texts are joined, so the expected text has
    // the lines in the order they were entered. It also shows that the second line left the first
    // one at its break price.
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select list(LINECODE || '=' || INVOICEQTY || '@' || INVOICEUNITPRICE, "
                                                       "' ') from (select LINECODE, INVOICEQTY, INVOICEUNITPRICE from "
                                                       "PURCHASEINVOICELINES where INVOICEBATCHNO = %1 order by LINENUMBER)")
                                            .arg(batch))),
              QStringLiteral("WIDGET=5.0000@9.5000 FREIGHT=2.0000@7.0000"));
}

} // namespace
