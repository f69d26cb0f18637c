// Descriptor prices and costs: the unit prices a descriptor's sell rows
// give by the 18 methods of descriptors, the checks of sell and buy rows,
// restricted purchasing, and the cost corrections with the history the
// database keeps of them.
#include "pricingtest.h"

#include "core/maindm.h"
#include "items/descriptors/frmdescriptorpricing.h"
#include "items/master/itempricing.h"
#include "platform/ui/dbcontrols.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace items;

// Tests share one descriptor, LABOUR, whose sell price, buy price and costs differ from each
// other, so that a calculated price tells which of them it was based on. Sell rows are put in with
// addSellRow() before a screen opens, or typed into its grid. pricingOn() and costingOn() open the
// screens by the functions the program offers, and results are read from the cells and from the
// committed rows.
class DescriptorPricingTest : public pricingtest::PricingScreensTest {
protected:
    void SetUp() override
    {
        PricingScreensTest::SetUp();
        // Of the four levels only RETAIL has a currency, which its sell row must show.
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL, CURRENCYCODE) values ('RETAIL', 'NZD')"));
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('TRADE')"));
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('WEB')"));
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('STAFF')"));
        exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, CURRENCYCODE) values ('ACME', 'USD')"));
        exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values ('HR')"));
        // The method a new sell row starts with; the second test expects it without typing it.
        exec(QStringLiteral("update PRICINGRULES set DESCRIPTORPRICEMETHOD='Std Cost + (%Value)'"));
        // The numbers to trace prices with: sell 19.99, buy 12, last cost 40, standard cost 50,
        // average cost 30, rounded to 0.01.
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                            "STDSELLPRICE, STDBUYPRICE, LASTCOST, STANDARDCOST, AVERAGECOST, NEARESTAMOUNT) "
                            "values ('LABOUR', 'Labour', 'HR', 19.99, 12, 40, 50, 30, 0.01)"));
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                            "STDSELLPRICE, NEARESTAMOUNT) values ('FREIGHT', 'Freight', 'HR', 10.004, 0)"));
        // The one inactive descriptor; the list hides it until its box is ticked.
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS) values ('OLD', 'InActive')"));
    }

    // Inserts a sell row of LABOUR directly, past the checks of the screen, which is how a method
    // outside the descriptors' list can be stored. With the defaults the row has no first break.
    // PRICEFACTOR holds a percentage or an amount, depending on the method.
    void addSellRow(const char *level, const char *method, double factor, double qty1 = 0, double pct1 = 0)
    {
        exec(QStringLiteral("insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD, "
                            "PRICEFACTOR, BREAK1QTY, BREAK1PERCENT) values ('LABOUR', :L, :M, :F, :Q, :P)"),
             {{QStringLiteral("L"), QString::fromLatin1(level)}, {QStringLiteral("M"), QString::fromLatin1(method)},
              {QStringLiteral("F"), factor}, {QStringLiteral("Q"), qty1}, {QStringLiteral("P"), pct1}});
    }

    // Opens the screen on the code, or on its List page when the code is empty. A screen that is
    // already open stays on its own descriptor, so a test calls this once.
    static TfrmDescriptorPricing *pricingOn(const QString &code)
    {
        ShowDescriptorPricing(code);
        return shownScreen<TfrmDescriptorPricing>();
    }

    // The same for the costing screen, by its own show function.
    static TfrmDescriptorCosting *costingOn(const QString &code)
    {
        ShowDescriptorCosting(code);
        return shownScreen<TfrmDescriptorCosting>();
    }
};

TEST_F(DescriptorPricingTest, EachRowShowsTheUnitPricesOfItsMethodAndBreaks)
{
    // Rows in PRICELEVEL order: RETAIL, STAFF, TRADE, WEB.
    addSellRow("RETAIL", "Std Cost + (%Value)", 10);
    // For a fixed price the break's percent column holds a price: 15 normally, 12.345 from a
    // quantity of 10.
    addSellRow("TRADE", "Fixed Price ($Value)", 15, 10, 12.345);
    // The standard price of 19.99, less 10 % from a quantity of 5.
    addSellRow("WEB", "Std Sell Price", 0, 5, 10);
    // An average-cost method is no method of descriptors.
    addSellRow("STAFF", "Avg Cost + ($Value)", 10);
    // The percentage is filled in on purpose: with a quantity of 0 the break must still show no
    // price.
    exec(QStringLiteral("update DESCRIPTORSELLPRICES set BREAK2QTY=0, BREAK2PERCENT=50 where PRICELEVEL='WEB'"));

    TfrmDescriptorPricing *f = pricingOn(QStringLiteral("LABOUR"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Descriptor Pricing"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtDESCRIPTORCODE"))->text(), QStringLiteral("LABOUR"));
    // (19.99 - 12) / 19.99 x 100 = 39.9699...
    EXPECT_EQ(f->edtStdMargin->text(), QStringLiteral("39.97"));
    EXPECT_EQ(f->lblRoundToNearest->text(), QStringLiteral("Round Standard to the nearest"));
    EXPECT_EQ(f->DBNavigator, nullptr);

    ui::TGridDBTableView *v = f->DBViewSell;
    ASSERT_EQ(v->model()->rowCount(), 4);
    // 50 + 10 % of 50.
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice")), QStringLiteral("55.00"));
    // The currency is not stored in the sell row; it comes from the price level.
    EXPECT_EQ(cell(v, 0, QStringLiteral("CurrencyCode")), QStringLiteral("NZD"));
    // The row with the average-cost method shows zero. Had the method been calculated, the price
    // would be 30 + 10 = 40.
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice")), QStringLiteral("0.00"));
    // A fixed break is its own price, unrounded.
    EXPECT_EQ(cell(v, 2, QStringLiteral("UnitPrice")), QStringLiteral("15.00"));
    EXPECT_EQ(cell(v, 2, QStringLiteral("UnitPrice1")), QStringLiteral("12.345"));
    // 19.99 less 10 % is 17.991, to the cent by "Round Standard"; a break
    // of quantity 0 has no price.
    EXPECT_EQ(cell(v, 3, QStringLiteral("UnitPrice")), QStringLiteral("19.99"));
    EXPECT_EQ(cell(v, 3, QStringLiteral("UnitPrice1")), QStringLiteral("17.99"));
    EXPECT_EQ(cell(v, 3, QStringLiteral("UnitPrice2")), QString());
    // The standard sell price takes no value of its own, so its factor cannot be edited.
    EXPECT_FALSE(v->model()->flags(v->model()->index(3, columnOf(v, QStringLiteral("PRICEFACTOR")))) & Qt::ItemIsEditable);

    // One heading serves the whole column, so its caption follows the focused row and has to be
    // checked after each move.
    focusRow(v, 0);
    EXPECT_EQ(caption(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("% Value"));
    EXPECT_EQ(caption(v, QStringLiteral("BREAK1PERCENT")), QStringLiteral("Discount % 1"));
    // The unrecognised method keeps the % heading, although its name contains $Value.
    focusRow(v, 1);
    EXPECT_EQ(caption(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("% Value"));
    focusRow(v, 2);
    // For the fixed price the break headings change as well, since those columns then hold prices
    // and not discounts.
    EXPECT_EQ(caption(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("$ Value"));
    EXPECT_EQ(caption(v, QStringLiteral("BREAK4PERCENT")), QStringLiteral("Fixed Price 4"));

    // The method list: the 18 of descriptors and a blank.
    QStringList offered = v->columnByFieldName(QStringLiteral("CALCULATIONMETHOD"))->properties.items;
    // The blank entry makes it 19. The positions 13 and 14 pin the order of the list as well as
    // its content.
    EXPECT_EQ(offered.size(), 19);
    EXPECT_EQ(offered.at(13), QStringLiteral("Last Cost + (%Value)"));
    EXPECT_EQ(offered.at(14), QStringLiteral("Std Cost - ($Value)"));
    EXPECT_FALSE(offered.contains(QStringLiteral("Avg Cost + ($Value)")));

    // "Last Cost - ($Value)" typed in: 40 - 10 and "$ Value".
    f->qrySell_->locate(QStringLiteral("PRICELEVEL"), QStringLiteral("RETAIL"));
    // The dataset and the focused row are both put on RETAIL, so that the edit and the captions
    // concern the same row.
    focusRow(v, 0);
    f->qrySell_->edit();
    // The price and the heading change as soon as the field does, before anything is saved.
    f->qrySell_->fieldByName(QStringLiteral("CALCULATIONMETHOD")).setValue(QStringLiteral("Last Cost - ($Value)"));
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice")), QStringLiteral("30.00"));
    EXPECT_EQ(caption(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("$ Value"));
    // Cancels the edit, so RETAIL keeps its stored method.
    QTest::keyClick(v, Qt::Key_F7);

    // A rounding amount of 0 rounds to the cent: 10.004 is 10.
    exec(QStringLiteral("insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD) "
                        "values ('FREIGHT', 'RETAIL', 'Std Sell Price')"));
    // The open screen is only brought to the front.
    ShowDescriptorPricing(QStringLiteral("FREIGHT"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("DESCRIPTORCODE")).asString(), QStringLiteral("LABOUR"));
    // Choosing another descriptor is done from the list; the sell rows then follow the master
    // record to FREIGHT.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->locateItem(QStringLiteral("FREIGHT")));
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice")), QStringLiteral("10.00"));
}

TEST_F(DescriptorPricingTest, SellAndBuyRowsAreCheckedAndRestrictionFollowsTheBuyRows)
{
    TfrmDescriptorPricing *f = pricingOn(QStringLiteral("LABOUR"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = f->DBViewSell;

    // A new row takes the company's method for descriptors, and never
    // touches the rounding amount.
    exec(QStringLiteral("update DESCRIPTORMASTER set NEARESTAMOUNT=0 where DESCRIPTORCODE='LABOUR'"));
    // The amount was changed behind the open screen, so the record is read again before the row is
    // added.
    f->qryMasterEntry_->refreshRecord();
    // The grid with the focus decides which rows F5, F6 and F7 act on: here the sell rows, further
    // down the buy rows.
    QTest::keyClick(v, Qt::Key_F5);
    ASSERT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    EXPECT_EQ(cell(v, 0, QStringLiteral("CALCULATIONMETHOD")), QStringLiteral("Std Cost + (%Value)"));
    // Read from the stored row: starting a sell row must not replace the 0 by some default amount.
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select NEARESTAMOUNT from DESCRIPTORMASTER where DESCRIPTORCODE='LABOUR'"))
                         .toDouble(),
                     0);
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Price Level"));
    // Typed in lower case; the stored row further down has RETAIL.
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("PRICELEVEL")), QStringLiteral("retail"));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("10"));
    f->cbxRoundToNearest->setFocus();
    // Save acts on the rows of the page, wherever the focus is.
    f->acSave->trigger();
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select PRICELEVEL || '/' || CALCULATIONMETHOD "
                                       "from DESCRIPTORSELLPRICES where DESCRIPTORCODE='LABOUR'"))
                  .toString(),
              QStringLiteral("RETAIL/Std Cost + (%Value)"));
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select PRICEFACTOR from DESCRIPTORSELLPRICES")).toDouble(), 10);

    // A second row of the level, in any case, is refused.
    ui::clearShownMessages();
    QTest::keyClick(v, Qt::Key_F5);
    typeIntoCell(v, 1, columnOf(v, QStringLiteral("PRICELEVEL")), QStringLiteral("Retail"));
    // Set on the field as well, so that the record holds the mixed case whatever the cell made of
    // the typed text.
    f->qrySell_->fieldByName(QStringLiteral("PRICELEVEL")).setValue(QStringLiteral("Retail"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Price Levels are not allowed"));
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    // TRADE is not used yet, so the duplicate check lets it pass and the emptied method is what
    // gets refused.
    f->qrySell_->fieldByName(QStringLiteral("CALCULATIONMETHOD")).setValue(QString());
    f->qrySell_->fieldByName(QStringLiteral("PRICELEVEL")).setValue(QStringLiteral("TRADE"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Calculation Method"));
    QTest::keyClick(v, Qt::Key_F7);
    // The cancelled row left nothing behind; the saved RETAIL row is the one counted.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORSELLPRICES")).toInt(), 1);
    // Nor can anything else store one.
    EXPECT_THROW(exec(QStringLiteral("insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL) "
                                     "values ('labour', 'RETAIL')")),
                 db::DbError);

    // Buy rows: the descriptor's unit and conversion 1, then the checks.
    f->pcPrices->setCurrentWidget(f->tsBuy);
    ui::TGridDBTableView *b = f->DBViewBuy;
    // With no buy rows there is no supplier to restrict purchasing to, so the box is off.
    EXPECT_FALSE(f->chkRestrictPurchasing->isEnabled());
    QTest::keyClick(b, Qt::Key_F5);
    ASSERT_EQ(f->qryBuy_->state(), db::DataSetState::Insert);
    EXPECT_EQ(cell(b, 0, QStringLiteral("PURCHASEUNIT")), QStringLiteral("HR"));
    EXPECT_EQ(cell(b, 0, QStringLiteral("PURCHASECONVERSION")), QStringLiteral("1"));
    // The checks come one at a time: the supplier first, then the unit price once a supplier is
    // there.
    QTest::keyClick(b, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Supplier"));
    typeIntoCell(b, 0, columnOf(b, QStringLiteral("SUPPLIER")), QStringLiteral("acme"));
    // The currency is filled in from the supplier when its code is entered, and acme is matched to
    // ACME.
    EXPECT_EQ(cell(b, 0, QStringLiteral("CURRENCYCODE")), QStringLiteral("USD"));
    QTest::keyClick(b, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Unit Price"));
    typeIntoCell(b, 0, columnOf(b, QStringLiteral("UNITBUYPRICE")), QStringLiteral("8"));
    QTest::keyClick(b, Qt::Key_F6);
    // The supplier is stored in its own spelling, and 8 is stored with four decimals.
    EXPECT_EQ(committed(QStringLiteral("select SUPPLIER || '/' || PURCHASEUNIT || '/' || UNITBUYPRICE "
                                       "from DESCRIPTORBUYPRICES where DESCRIPTORCODE='LABOUR'"))
                  .toString(),
              QStringLiteral("ACME/HR/8.0000"));

    // The restriction clears the primary supplier, offers the buy rows'
    // suppliers (lookup 3006), and goes when the last buy row goes.
    EXPECT_EQ(f->edtPrimarySupplier->tag(), 3006);
    // A primary supplier is put in first, so that there is something for the restriction to clear.
    exec(QStringLiteral("update DESCRIPTORMASTER set PRIMARYSUPPLIER='ACME' where DESCRIPTORCODE='LABOUR'"));
    f->qryMasterEntry_->refreshRecord();
    ASSERT_TRUE(f->chkRestrictPurchasing->isEnabled());
    QTest::mouseClick(f->chkRestrictPurchasing, Qt::LeftButton);
    EXPECT_TRUE(f->edtPrimarySupplier->isEnabled());
    EXPECT_EQ(f->edtPrimarySupplier->text(), QString());
    // No save key is pressed: moving the focus from the box to the buy rows is what stores the
    // change.
    f->chkRestrictPurchasing->setFocus();
    b->setFocus();
    QCoreApplication::processEvents();
    // A cleared supplier is null, which would make the whole text null; coalesce turns it into a
    // dash, so 1/- means restricted and without a primary supplier.
    EXPECT_EQ(committed(QStringLiteral("select RESTRICTPURCHASING || '/' || coalesce(PRIMARYSUPPLIER, '-') "
                                       "from DESCRIPTORMASTER where DESCRIPTORCODE='LABOUR'"))
                  .toString(),
              QStringLiteral("1/-"));
    focusRow(b, 0);
    // This is the last buy row, so its deletion also resets the stored restriction, and the
    // supplier edit is disabled with it.
    QTest::keyClick(b, Qt::Key_F8);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORBUYPRICES")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select RESTRICTPURCHASING from DESCRIPTORMASTER where DESCRIPTORCODE='LABOUR'"))
                  .toInt(),
              0);
    EXPECT_FALSE(f->edtPrimarySupplier->isEnabled());
}

// The Detail page carries the rows' record buttons, following the rows'
// states, so a row can be added, saved and deleted with the mouse alone.
TEST_F(DescriptorPricingTest, RecordButtonsOnTheDetailPage)
{
    TfrmDescriptorPricing *f = pricingOn(QStringLiteral("LABOUR"));
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    QCoreApplication::processEvents();
    auto *add = f->findChild<QPushButton *>(QStringLiteral("btnAdd"));
    auto *save = f->findChild<QPushButton *>(QStringLiteral("btnSave"));
    auto *cancel = f->findChild<QPushButton *>(QStringLiteral("btnCancel"));
    auto *remove = f->findChild<QPushButton *>(QStringLiteral("btnDelete"));
    ASSERT_TRUE(add && save && cancel && remove);
    for (QPushButton *b : {add, save, cancel, remove})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    // LABOUR has no sell rows yet and nothing is being edited, so Add is offered while Save and
    // Cancel are not.
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());

    ui::TGridDBTableView *v = f->DBViewSell;
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    // A row that has not been stored is given up with Cancel, not deleted.
    EXPECT_FALSE(remove->isEnabled());
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("PRICELEVEL")), QStringLiteral("RETAIL"));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("10"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORSELLPRICES "
                                       "where DESCRIPTORCODE='LABOUR' and PRICELEVEL='RETAIL' and PRICEFACTOR=10"))
                  .toInt(),
              1);
    // Back in Browse on a stored row, the buttons change over: Delete is offered and Save is not.
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(save->isEnabled());

    // Has to be in place before the click, because a question raised by the deletion is answered
    // by it at once, with Yes.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORSELLPRICES")).toInt(), 0);

    // The List page shows none of them.
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    // Add stands for the four buttons here.
    EXPECT_FALSE(add->isVisible());
    f->close();
}

TEST_F(DescriptorPricingTest, ListAndCommandsOfThePricingScreen)
{
    // The master screen is replaced by a stub that notes the arguments of each call. The reference
    // is taken before any command runs, and the list is read once the command has been given.
    QList<QVariantList> &master = stubRoutine(QStringLiteral("ShowDescriptorMaster"));
    TfrmDescriptorPricing *f = pricingOn(QString());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include In-Active Status"));
    // LABOUR and FREIGHT are listed at first; ticking the box adds the inactive OLD and makes it
    // three.
    EXPECT_EQ(f->DBView->model()->rowCount(), 2);
    QTest::mouseClick(f->chbxListStatus, Qt::LeftButton);
    EXPECT_EQ(f->DBView->model()->rowCount(), 3);
    QStringList captions;
    for (int c = 0; c < f->DBView->model()->columnCount(); ++c)
        captions << f->DBView->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions.first(), QStringLiteral("Descriptor Code"));
    EXPECT_TRUE(captions.contains(QStringLiteral("Std Buy Price")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Std Sell Price")));
    QStringList related;
    for (QAction *a : f->pmnuRelated->actions())
        related << a->text();
    // Compared as a whole list, so a missing, additional or moved command fails too.
    EXPECT_EQ(related, (QStringList{QStringLiteral("Item Pricing"), QStringLiteral("Item Costing"),
                                    QStringLiteral("Price Inquiry"), QStringLiteral("Price Levels")}));

    // The commands take their descriptor from the current record, so LABOUR is made current first.
    ASSERT_TRUE(f->locateItem(QStringLiteral("LABOUR")));
    core::dmModule()->MainActions->find(QStringLiteral("acDescriptors"))->execute();
    ASSERT_EQ(master.size(), 1);
    // The first argument is the code of the current descriptor; the second must be false.
    EXPECT_EQ(master.first().value(0).toString(), QStringLiteral("LABOUR"));
    EXPECT_FALSE(master.first().value(1).toBool());
    // This one is not stubbed: the real costing screen opens, and it must be on the same
    // descriptor.
    core::dmModule()->MainActions->find(QStringLiteral("acDescriptorCosting"))->execute();
    TfrmDescriptorCosting *costing = shownScreen<TfrmDescriptorCosting>();
    ASSERT_NE(costing, nullptr);
    EXPECT_EQ(costing->qryMasterEntry_->fieldByName(QStringLiteral("DESCRIPTORCODE")).asString(), QStringLiteral("LABOUR"));
}

TEST_F(DescriptorPricingTest, ACostCorrectionIsRecordedAndGoesWithTheDescriptor)
{
    // An older entry is there beforehand, to show that a correction adds to the history and does
    // not replace it.
    exec(QStringLiteral("insert into DESCRIPTORCOSTHISTORY (DESCRIPTORCODE, COSTCHANGEDATE, COSTTYPE, OLDCOST, NEWCOST) "
                        "values ('LABOUR', '2020-05-01 10:00', 'Last Cost', 35, 40)"));
    TfrmDescriptorCosting *f = costingOn(QStringLiteral("LABOUR"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Descriptor Costing"));
    EXPECT_EQ(f->edtStdMargin->text(), QStringLiteral("39.97"));
    // Nothing has been changed yet; Save becomes available as soon as the cost is typed, while the
    // focus is still in the edit.
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_EQ(f->DBViewHistory->model()->rowCount(), 1);

    f->edtStandardCost->setFocus();
    f->edtStandardCost->selectAll();
    QTest::keyClicks(f->edtStandardCost, QStringLiteral("55.5"));
    EXPECT_TRUE(f->acSave->isEnabled());
    // Saved from within the edit, so the text being typed must reach the record before it is
    // stored.
    QTest::keyClick(f->edtStandardCost, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select STANDARDCOST from DESCRIPTORMASTER where DESCRIPTORCODE='LABOUR'"))
                         .toDouble(),
                     55.5);
    // The history is shown again after the save without any further step, with the new entry at
    // the top.
    ASSERT_EQ(f->DBViewHistory->model()->rowCount(), 2);
    // Reads the top row: column 1 is the type of cost, 2 the old cost and 3 the new one, here 50
    // and 55.5.
    const auto history = [f](int column) { return f->DBViewHistory->model()->index(0, column).data().toString(); };
    EXPECT_EQ(history(1), QStringLiteral("Standard Cost"));
    EXPECT_DOUBLE_EQ(history(2).toDouble(), 50);
    EXPECT_DOUBLE_EQ(history(3).toDouble(), 55.5);

    QStringList related;
    for (QAction *a : f->pmnuRelated->actions())
        related << a->text();
    EXPECT_EQ(related, (QStringList{QStringLiteral("Descriptors"), QStringLiteral("Descriptor Pricing")}));
    f->close();
    QCoreApplication::processEvents();

    // The history and the hierarchy rows go with their descriptor.
    exec(QStringLiteral("insert into DESCRIPTORHIERARCHY (DESCRIPTORCODE, HIERARCHICALNAME) values ('LABOUR', 'WEB')"));
    exec(QStringLiteral("delete from DESCRIPTORMASTER where DESCRIPTORCODE='LABOUR'"));
    // The descriptor was deleted by plain SQL after the screen was closed, so the database itself
    // clears both tables.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORCOSTHISTORY")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORHIERARCHY")).toInt(), 0);
}

} // namespace
