// "Add-On Sale Items" on the Lines page of the sales order screen: shown
// for an item that has add-on sales, it offers them for the posted line
// and shows the lines it added, the header's totals with them.
#include "../documents/addonstest.h"
#include "../documents/linestest.h"

#include "core/screenregistry.h"
#include "documents/frmaddonsalespopup.h"
#include "documents/ordersettings.h"
#include "platform/db/dataset.h"
#include "sales/frmsalesorders.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

using sales::TfrmSalesOrders;

class SalesAddOnEntryTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        rows(addonstest::addOnRows());
        // The old lines of SO1 become NUT-M8 lines: an item without add-ons.
        rows({"update SALESLINES set CODETYPE = 'Item Code', LINECODE = 'NUT-M8', ORDERQTY = 1 "
              "where LINECODE = 'OLD'"});
    }

    TfrmSalesOrders *openLines(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmSalesOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }
};

TEST_F(SalesAddOnEntryTest, AddOnSaleItemsAddsTheLinesAndShowsTheLastOne)
{
    TfrmSalesOrders *f = openLines(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    auto *button = f->findChild<QPushButton *>(QStringLiteral("mnuAddOnSaleItems"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Add-On Sale Items"));
    db::SqlDataSet &l = *f->qryDetailLines_;
    ASSERT_TRUE(l.locate(QStringLiteral("LINENUMBER"), 20));
    settle();
    EXPECT_TRUE(button->isHidden()) << "NUT-M8 has no add-on sales";
    ASSERT_TRUE(l.locate(QStringLiteral("LINENUMBER"), 40));
    settle();
    ASSERT_FALSE(button->isHidden());

    // A change to the line is posted before the add-ons are offered.
    l.edit();
    l.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(QStringLiteral("Bolt M8 x 40"));
    QString shownDescription, shownQty;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmAddonSalesPopup *>(modal);
        ASSERT_TRUE(d) << "no add-on popup";
        shownDescription = d->edtDescription->text();
        shownQty = d->edtOrderQty->text();
        d->btnCreate->click();
    });
    button->click();
    settle();
    EXPECT_EQ(shownDescription, QStringLiteral("Bolt M8 x 40"));
    EXPECT_EQ(shownQty, QStringLiteral("10"));
    EXPECT_EQ(committed(QStringLiteral("select LINEDESCRIPTION from SALESLINES where SYSUNIQUEID = 9001")).toString(),
              QStringLiteral("Bolt M8 x 40"));

    // The lines as stored, on the last one.
    EXPECT_FALSE(l.isEditing());
    EXPECT_EQ(l.recordCount(), 5);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 60);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("INSTALL"));
    ASSERT_TRUE(l.locate(QStringLiteral("LINENUMBER"), 50));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("NUT-M8"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("ADDONSALESLINKID")).asInt64(), 9001);
    // The header shows the totals the new lines brought.
    const QString stored =
        committed(QStringLiteral("select ORIGINALTAXAMOUNT from SALESHEADER where ORDERNUMBER = 'SO1'")).toString();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORIGINALTAXAMOUNT")).asString(), stored);
    f->close();
    settle();
}

} // namespace
