// An item's add-ons as a user keeps them: one add-on at a time in the
// fields above the read-only grid, the unit and pick list following the
// line type, the unit taken from the code's master, the warranty box only
// for a code that applies warranties, the special price only while special
// pricing is ticked.
#include "subformstest.h"

#include "common/commontext.h"
#include "core/runstate.h"

#include "items/subforms/frmitemaddonsales.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>

namespace {

using items::TfrmItemAddonSales;

class ItemAddOnSalesTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        addItem(QStringLiteral("A1"), QStringLiteral("EA"), {{QStringLiteral("ADDONSALESAPPLY"), 1}});
        addItem(QStringLiteral("A2"), QStringLiteral("EA"), {{QStringLiteral("ADDONSALESAPPLY"), 1}});
        addItem(QStringLiteral("CABLE"), QStringLiteral("BOX"), {{QStringLiteral("WARRANTYAPPLIES"), 1}});
        addItem(QStringLiteral("PLAIN"));
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                            "values ('D1', 'Fitting', 'HR')"));
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> forms;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmItemAddonSales *>(w))
                forms << w;
        for (const QPointer<QWidget> &f : forms)
            delete f.data();
        SubformsTest::TearDown();
    }
    static void setCode(TfrmItemAddonSales *f, const QString &code)
    {
        f->qryMasterEntry_->fieldByName(QStringLiteral("ADDONCODE")).setValue(code);
        QCoreApplication::processEvents();
    }
};

TEST_F(ItemAddOnSalesTest, TheFieldsFollowTheLineTypeAndTheCode)
{
    exec(QStringLiteral("insert into COMMONTEXT (COMMONDTEXTCODE, TEXTDESCRIPTION, COMMONTEXTBODY) "
                        "values ('Thanks', 'Closing line', 'Fitted free of charge.')"));
    TfrmItemAddonSales *f = open<TfrmItemAddonSales>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Add-On Sales"));
    // Only the items of add-on sales, at the last; the buttons on the Detail page only.
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
    EXPECT_EQ(listItem(f), QStringLiteral("A2"));
    EXPECT_EQ(f->DBView->columns().at(3)->caption(), QStringLiteral("Std Sell Price"));
    EXPECT_FALSE(f->pnlDBButtons->isVisible());
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("A1")));
    EXPECT_TRUE(f->pnlDBButtons->isVisible());

    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->cbxLineType->currentText(), QStringLiteral("Item Code"));
    EXPECT_TRUE(f->edtLineUnit->isEnabled());
    EXPECT_FALSE(f->chbxWarranty->isVisible()); // no code yet
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Code"));

    // An item that applies warranties: its unit and description, the box shown.
    setCode(f, QStringLiteral("CABLE"));
    EXPECT_EQ(field(f, QStringLiteral("ADDONUNIT")), QStringLiteral("BOX"));
    EXPECT_EQ(f->edtLineDescription->text(), QStringLiteral("CABLE description"));
    EXPECT_TRUE(f->chbxWarranty->isVisible());
    setCode(f, QStringLiteral("PLAIN"));
    EXPECT_FALSE(f->chbxWarranty->isVisible());

    // A descriptor: no units to choose, the descriptor's unit taken.
    f->qryMasterEntry_->fieldByName(QStringLiteral("ADDONTYPE")).setValue(QStringLiteral("Descriptor Code"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->edtLineUnit->isEnabled());
    setCode(f, QStringLiteral("D1"));
    EXPECT_EQ(field(f, QStringLiteral("ADDONUNIT")), QStringLiteral("HR"));
    EXPECT_EQ(f->edtLineDescription->text(), QStringLiteral("Fitting"));

    // The special price only while special pricing is ticked.
    EXPECT_FALSE(f->edtSpecialPrice->isEnabled());
    f->chbxSpecialPrice->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->edtSpecialPrice->isEnabled());
    f->edtSpecialPrice->setFocus();
    QTest::keyClicks(f->edtSpecialPrice, QStringLiteral("9.95"));
    QTest::keyClick(f->edtSpecialPrice, Qt::Key_Tab);
    click(f->btnSave);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select ADDONSPECIALPRICE from ITEMADDONS where ITEMCODE='A1' and ADDONCODE='D1'"))
                  .toString(),
              QStringLiteral("9.9500"));
    // The grid shows the add-ons and edits nothing.
    EXPECT_FALSE(cellEditable(f, 0, QStringLiteral("ADDONCODE")));

    // The notes take the company's stored texts.
    f->memNotes->setFocus();
    ASSERT_NE(common::CommonTextButton(f->memNotes), nullptr);
    pickRowHolding(QStringLiteral("Thanks"));
    QTest::keyClick(f->memNotes, Qt::Key_F3);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select Text"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_EQ(field(f, QStringLiteral("ADDONNOTES")), QStringLiteral("Fitted free of charge."));
}

// The Detail page's header is the item read-only: its code, description,
// unit and standard sell price, the price shown as money.
TEST_F(ItemAddOnSalesTest, TheHeaderShowsTheItemsStandardSellPrice)
{
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE=1234.5 where ITEMCODE='A1'"));
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE=0.99 where ITEMCODE='A2'"));
    // The run's currency symbol, for this case only.
    struct Symbol {
        core::FormatSettings &settings = core::run().RunFormatSettings;
        const QString saved = settings.currencyString;
        ~Symbol() { settings.currencyString = saved; }
    } symbol;
    symbol.settings.currencyString = QStringLiteral("$");
    TfrmItemAddonSales *f = open<TfrmItemAddonSales>(QStringLiteral("A1"));
    ASSERT_TRUE(onDetail(f));
    auto *price = f->findChild<ui::TDBEdit *>(QStringLiteral("edtStdSellPrice"));
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(f->gbMain->isAncestorOf(price));
    EXPECT_FALSE(price->isEnabled());
    EXPECT_EQ(f->edtItemCode->text(), QStringLiteral("A1"));
    EXPECT_EQ(price->text(), QStringLiteral("$1,234.50"));
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("A2")));
    EXPECT_EQ(price->text(), QStringLiteral("$0.99"));
}

} // namespace
