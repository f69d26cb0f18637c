// The item sub-form family as a user meets it: opened on an item (or on
// none, or on an unknown one), opened again while open, the list searched
// and switched to filtering and sorting, rows added, checked, saved and
// deleted on the Detail page, pending rows on leaving the page and on
// closing; and the members with a rule of their own: the bar codes'
// tracking columns and the shipper labels' print button.
#include "subformstest.h"

#include "core/screenregistry.h"
#include "items/subforms/frmitembarcodes.h"
#include "items/subforms/frmitemcustomers.h"
#include "items/subforms/frmitemmarketcodes.h"
#include "items/subforms/frmitemmarkups.h"
#include "items/subforms/frmitemshipperlabels.h"
#include "items/subforms/frmitemunits.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

using items::TfrmItemBarcodes;
using items::TfrmItemCustomers;
using items::TfrmItemMarketCodes;
using items::TfrmItemMarkups;
using items::TfrmItemShipperLabels;
using items::TfrmItemSubform;

// Seeds three items, a customer and a price level for the whole family of screens. BOLT, NUT and
// WASHER stand in the list in this order, which the tests use: BOLT is the row shown when no item
// is found, NUT the second row.
class SubformsFamilyTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        addItem(QStringLiteral("BOLT"));
        // The only one of the three given a unit of its own, so that the header of the Detail page
        // can be seen to show the unit of the right item.
        addItem(QStringLiteral("NUT"), QStringLiteral("BOX"));
        addItem(QStringLiteral("WASHER"));
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('ACME')"));
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('Trade')"));
    }

    // Counts visible screens by object name among the top-level widgets. Hidden ones are left out,
    // so a screen that has been closed but not yet destroyed does not count.
    static int openScreensNamed(const QString &name)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && qobject_cast<ui::TScreenForm *>(w) && w->isVisible())
                ++n;
        return n;
    }
};

// A code that is found opens the Detail page on its item; an empty, blank or unknown one leaves
// the list in front on its first row. The two routines differ on letter case: "nut" is unknown to
// the customers' screen but found by the market codes' one.
TEST_F(SubformsFamilyTest, TheEntryRoutinePositionsOnTheGivenItem)
{
    struct Case {
        const char *routine;
        const char *code;
        bool detail;
        const char *listItem;
    };
    const Case cases[] = {
        {"ShowItemCustomers", "NUT", true, "NUT"},
        {"ShowItemCustomers", "", false, "BOLT"},        // the first item
        {"ShowItemCustomers", "  ", false, "BOLT"},
        {"ShowItemCustomers", "SCREW", false, "BOLT"},   // not in the list
        {"ShowItemCustomers", "nut", false, "BOLT"},     // the code as stored only
        {"ShowItemMarketCodes", "nut", true, "NUT"},     // in any letter case
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " '" + c.code + "'");
        // Starts as the opposite of what is expected. If the modal screen never came up, the
        // callback would not run and the comparison below would fail instead of passing by chance.
        bool detail = !c.detail;
        QString item;
        // Has to be set up before the routine is called, as the call does not return while the
        // modal screen is open. Closing the screen at the end of the callback is what lets it
        // return.
        whenModal([&](QWidget *modal) {
            auto *f = qobject_cast<TfrmItemSubform *>(modal);
            ASSERT_NE(f, nullptr);
            detail = onDetail(f);
            item = listItem(f);
            modal->close();
        });
        core::CallOpenRoutine(QString::fromLatin1(c.routine), {QString::fromLatin1(c.code)});
        EXPECT_EQ(detail, c.detail);
        EXPECT_EQ(item, QString::fromLatin1(c.listItem));
    }
    // No placeholder may be left open: each routine name has to lead to a real screen.
    EXPECT_EQ(core::OpenPlaceholders().size(), 0);
}

// Makes the second call from inside the first, while its modal screen is up. There must be one
// screen, still on NUT: the WASHER of the second call is not taken over.
TEST_F(SubformsFamilyTest, AModalMemberOpenedAgainIsOnlyRaised)
{
    int open = 0;
    QString item;
    whenModal([&](QWidget *modal) {
        // A second call while the first runs returns at once.
        items::ShowItemCustomers(QStringLiteral("WASHER"));
        // Counted here, while the screen is still open; after the outer call has returned the
        // number must be 0 again.
        open = openScreensNamed(QStringLiteral("frmItemCustomers"));
        item = listItem(qobject_cast<TfrmItemSubform *>(modal));
        modal->close();
    });
    items::ShowItemCustomers(QStringLiteral("NUT"));
    EXPECT_EQ(open, 1);
    EXPECT_EQ(item, QStringLiteral("NUT"));
    EXPECT_EQ(openScreensNamed(QStringLiteral("frmItemCustomers")), 0);
}

// Follows one row of ITEMCUSTOMERS through its life by keys alone, F5, F6 and F8, and checks at
// each step which actions are enabled, since they depend on both the page and the state of the
// rows.
TEST_F(SubformsFamilyTest, RowsAreAddedSavedAndDeletedOnTheDetailPage)
{
    TfrmItemCustomers *f = open<TfrmItemCustomers>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Customers"));
    EXPECT_EQ(f->qryItemMaster_->objectName(), QStringLiteral("qryItemMaster_"));
    EXPECT_EQ(f->DBView->columns().at(0)->caption(), QStringLiteral("Item Code"));
    // On the list: Add only; Delete belongs to the Detail page.
    EXPECT_TRUE(f->acAdd->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());

    // Enter on a row opens its Detail page, the item in the header.
    f->DBView->setFocus();
    // Row index 1 is the second item, NUT, which the header of the Detail page confirms after
    // Enter.
    f->DBView->setCurrentIndex(f->DBView->dataModel()->index(1, 0));
    QTest::keyClick(f->DBView, Qt::Key_Return);
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->edtItemCode->text(), QStringLiteral("NUT"));
    EXPECT_EQ(f->edtItemUnit->text(), QStringLiteral("BOX"));
    // The header only shows the item. It is disabled so that it cannot be edited from here.
    EXPECT_FALSE(f->gbMain->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled()); // no rows yet

    // F5 adds a row of the item; typed values save with F6.
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(f, QStringLiteral("ITEMCODE")), QStringLiteral("NUT"));
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());
    // The row being inserted is not stored yet, so there is nothing to delete; Save and Cancel are
    // the ways out.
    EXPECT_FALSE(f->acDelete->isEnabled());
    // Taken after the insert, so that the typed values go into the new row.
    const int row = f->qryMasterEntry_->recNo();
    typeIntoCell(f->DBEntryView, row, entryColumn(f, QStringLiteral("CUSTOMER")), QStringLiteral("acme"));
    // Typed in small letters, the customer becomes ACME as stored in CUSTOMERMASTER, and the query
    // below finds the row under that spelling.
    EXPECT_EQ(field(f, QStringLiteral("CUSTOMER")), QStringLiteral("ACME"));
    typeIntoCell(f->DBEntryView, row, entryColumn(f, QStringLiteral("CUSTOMERITEMCODE")), QStringLiteral("AC-NUT"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMERITEMCODE from ITEMCUSTOMERS where ITEMCODE='NUT' and "
                                       "CUSTOMER='ACME'"))
                  .toString(),
              QStringLiteral("AC-NUT"));
    EXPECT_TRUE(f->acDelete->isEnabled());

    // The rows follow the list: another item has none.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_FALSE(f->acDelete->isEnabled());
    // Moving to another item reloads the rows at once: none for WASHER, one again for NUT.
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("WASHER")));
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 0);
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("NUT")));
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 1);

    // F8 deletes after the confirmation; Delete goes off with the last row.
    QTest::keyClick(f, Qt::Key_F8);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Are you sure you wish to delete this Record?"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMCUSTOMERS")), 0);
    EXPECT_FALSE(f->acDelete->isEnabled());
}

// Each case fills a new row with too little, or with a duplicate, and saves. The refusal must give
// its message, keep the row in Insert and keep its values, so the user can complete it.
TEST_F(SubformsFamilyTest, ChecksBeforeASaveRefuseWithTheirMessage)
{
    exec(QStringLiteral("insert into ITEMBARCODES (ITEMCODE, ITEMBARCODE) values ('BOLT', 'BC-77')"));
    struct Case {
        const char *member;
        QVariantMap values;
        const char *message;
    };
    const Case cases[] = {
        {"markups", {{QStringLiteral("RECEIPTCOSTMARKUP"), 10}}, "Please select a Price Level"},
        {"markups", {{QStringLiteral("PRICELEVEL"), QStringLiteral("Trade")}}, "Please enter a Markup"},
        {"barcodes", {{QStringLiteral("BARCODEQTY"), 6}}, "Please enter a Barcode"},
        {"barcodes", {{QStringLiteral("ITEMBARCODE"), QStringLiteral("bc-77")}}, "Sorry - Duplicates are not allowed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The two branches yield different classes, so one is cast to the base to give the
        // expression a common type.
        TfrmItemSubform *f = QLatin1String(c.member) == QLatin1String("markups")
            ? static_cast<TfrmItemSubform *>(open<TfrmItemMarkups>(QStringLiteral("BOLT")))
            : open<TfrmItemBarcodes>(QStringLiteral("BOLT"));
        ASSERT_TRUE(onDetail(f));
        click(f->btnAdd);
        const int row = f->qryMasterEntry_->recNo();
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            ASSERT_TRUE(setCell(f, row, it.key(), it.value()));
        click(f->btnSave);
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        // The values must still read as entered: "bc-77" stays in small letters although it was
        // refused as a duplicate of BC-77.
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            EXPECT_EQ(field(f, it.key()), it.value().toString());
        // The refused row is dropped before the screen is deleted, and the next case opens a new
        // one.
        f->qryMasterEntry_->cancel();
        delete f;
    }
    // Nothing has been stored by the four cases. The single bar code is the BC-77 inserted at the
    // start.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMMARKUPS")), 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMBARCODES")), 1);
}

// Closing asks about the pending row, and the answer decides: Yes stores it, No drops it, and both
// close the screen. The last part answers Yes on an empty row, where the save is refused and the
// screen has to stay.
TEST_F(SubformsFamilyTest, ClosingWithAPendingRowAsksFirst)
{
    struct Case {
        int answer;
        int stored;
        bool closes;
    };
    // Yes saves; No discards; Yes on a row that is refused keeps the screen.
    const Case cases[] = {{ui::mrYes, 1, true}, {ui::mrNo, 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts from no rows; otherwise the one saved under Yes would still be counted
        // under No.
        exec(QStringLiteral("delete from ITEMMARKUPS"));
        TfrmItemMarkups *f = open<TfrmItemMarkups>(QStringLiteral("BOLT"));
        click(f->btnAdd);
        ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("PRICELEVEL"), QStringLiteral("Trade")));
        ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("RECEIPTCOSTMARKUP"), 25));
        ui::clearShownMessages();
        // The answer is set before closing, because the question is asked in the course of the
        // close.
        answerAll(c.answer);
        EXPECT_EQ(closeScreen(f), c.closes);
        EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
        EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMMARKUPS where ITEMCODE='BOLT'")), c.stored);
    }
    TfrmItemMarkups *f = open<TfrmItemMarkups>(QStringLiteral("BOLT"));
    click(f->btnAdd);
    // With neither price level nor markup entered, the last message is no longer the question but
    // the refusal of the save it led to.
    answerAll(ui::mrYes);
    EXPECT_FALSE(closeScreen(f));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Price Level"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
}

TEST_F(SubformsFamilyTest, TheListIsSearchedAndFilteredAsEveryList)
{
    TfrmItemCustomers *f = open<TfrmItemCustomers>();
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 3);
    // Part of the code in small letters is enough to find WASHER. The list changes on Return,
    // which is sent next.
    QTest::keyClicks(f->GridSearch, QStringLiteral("wash"));
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 1);
    EXPECT_EQ(listItem(f), QStringLiteral("WASHER"));
    // Ctrl+C in the box clears it and lists everything again.
    QTest::keyClick(f->GridSearch, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(f->GridSearch->text().isEmpty());
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 3);

    // The doubled ampersand is how Qt shows a single one; alone it would mark a shortcut letter.
    EXPECT_EQ(f->cbxFilter->text(), QStringLiteral("Filtering && Sorting"));
    // The list starts in grid mode. One click on the box leaves it and turns sorting on, a second
    // click returns to it and filtering is off again.
    EXPECT_TRUE(f->DBView->gridMode);
    f->cbxFilter->click();
    EXPECT_FALSE(f->DBView->gridMode);
    EXPECT_TRUE(f->DBView->columnSorting);
    f->cbxFilter->click();
    EXPECT_TRUE(f->DBView->gridMode);
    EXPECT_FALSE(f->DBView->columnFiltering);
}

// PAINT is tracked by batch and colour only, so just these two columns join the bar codes. Moving
// to BOLT, which is tracked by nothing, must hide them again on the same open screen.
TEST_F(SubformsFamilyTest, BarcodeTrackingColumnsFollowTheItem)
{
    addItem(QStringLiteral("PAINT"), QStringLiteral("EA"),
            {{QStringLiteral("BATCHTRACKED"), 1}, {QStringLiteral("COLOURTRACKED"), 1}});
    TfrmItemBarcodes *f = open<TfrmItemBarcodes>(QStringLiteral("PAINT"));
    ASSERT_TRUE(onDetail(f));
    auto column = [f](const char *name) { return f->DBEntryView->columnByFieldName(QString::fromLatin1(name)); };
    EXPECT_TRUE(column("BATCHNO")->isVisible());
    EXPECT_EQ(column("BATCHNO")->tag(), 1011);
    EXPECT_TRUE(column("ITEMCOLOUR")->isVisible());
    EXPECT_EQ(column("ITEMCOLOUR")->tag(), 1012);
    // The first four belong to kinds of tracking that PAINT does not have. ITEMCODE is hidden for
    // another reason: the header already shows the item.
    for (const char *hidden : {"ITEMGRADE", "ITEMSIZE", "REVISIONNO", "EXPIRYDATE", "ITEMCODE"})
        EXPECT_FALSE(column(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(column("ITEMUNIT")->isVisible());
    EXPECT_EQ(column("ITEMUNIT")->tag(), 3000);

    // A new bar code is external until said otherwise.
    click(f->btnAdd);
    EXPECT_EQ(field(f, QStringLiteral("INTERNALOREXTERNAL")), QStringLiteral("External"));
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("ITEMBARCODE"), QStringLiteral("9400001")));
    click(f->btnSave);
    // Only the bar code was entered, so External in the stored row is the default given at the
    // insert.
    EXPECT_EQ(committed(QStringLiteral("select INTERNALOREXTERNAL from ITEMBARCODES where ITEMBARCODE='9400001'"))
                  .toString(),
              QStringLiteral("External"));

    // An untracked item shows none of them.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("BOLT")));
    EXPECT_FALSE(column("BATCHNO")->isVisible());
    EXPECT_FALSE(column("ITEMCOLOUR")->isVisible());
}

// Prints from the row the screen stands on, then moves to an item without rows, where the button
// must do nothing.
TEST_F(SubformsFamilyTest, ShipperLabelsPrintForTheCurrentRow)
{
    exec(QStringLiteral("insert into ITEMSHIPPERLABELS (ITEMCODE, SHIPPERQTY, SHIPPERDESCRIPTION) "
                        "values ('NUT', 24, 'Carton of 24')"));
    TfrmItemShipperLabels *f = open<TfrmItemShipperLabels>(QStringLiteral("NUT"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->btnLabels->text(), QStringLiteral("Labels"));
    click(f->btnLabels);
    // The last argument is put together from the current row: item NUT and quantity 24 give
    // "SCREENPARAM;NUT||24" inside its own quotes. The description is not part of it.
    const QVariantList args{QStringLiteral("Shipper Labels"), 0, QStringLiteral("Default"),
                            QStringLiteral("\"SCREENPARAM;NUT||24\"")};
    // The placeholder holds the name and arguments of the call, so the test can compare what would
    // be printed without printing.
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("RunOutputByName"), args), nullptr);

    // Without a row there is nothing to print.
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        delete p;
    // The placeholder left by the first click has been deleted above; with it still open, the
    // empty list expected at the end would prove nothing about this click.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("BOLT")));
    click(f->btnLabels);
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
}

} // namespace
