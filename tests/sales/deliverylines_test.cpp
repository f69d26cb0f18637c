// The delivery's Lines page in standard entry: the picking defaults, the
// new picks' places, their checks and tracking cells, and "Auto Pick".
#include "salestest.h"

#include "common/datasetops.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "sales/deliveries.h"
#include "sales/deliverylines.h"
#include "sales/frmsalesdeliveries.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using sales::TfrmSalesDeliveries;

class DeliveryLinesTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        rows({QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('U', 'Union', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) values "
                             "('S', 'Scanner', 'EA', 1)"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERSTYLE) values "
                             "('SO410', 'ACME', 'Open', 'Delivery')"),
              QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS, REQUIREDDATE) values (4101, 'SO410', 10, "
                             "'Item Code', 'U', 'EA', 3, 0, 'Open', current_date)"),
              QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS, REQUIREDDATE) values (4102, 'SO410', 20, "
                             "'Item Code', 'S', 'EA', 2, 0, 'Open', current_date)")});
    }

    static void settle()
    {
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // The delivery of SO410 on the Lines page of the open screen.
    TfrmSalesDeliveries *linesOfDelivery()
    {
        const QList<QVariantMap> orders = sales::OrderRowsForDelivery({.singleOrder = "SO410"});
        EXPECT_FALSE(orders.isEmpty());
        const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(orders.value(0), {}, {}, true);
        refreshReads();
        core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {QString(), -1, QString()});
        TfrmSalesDeliveries *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TfrmSalesDeliveries *>(w); d && d->isVisible())
                f = d;
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        activate(f);
        f->locateDelivery(made.deliveryNo);
        settle();
        f->pcMaster->setCurrentWidget(f->linesPage());
        settle();
        return f;
    }

    int picks() const { return count(QStringLiteral("SALESDELLINESPICKED"), QStringLiteral("ORDERNUMBER='SO410'")); }
};

TEST_F(DeliveryLinesTest, ThePageAndItsPicks)
{
    TfrmSalesDeliveries *f = linesOfDelivery();
    ASSERT_NE(f, nullptr);
    auto *frame = f->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbLines"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("Order No: SO410 [Planned]"));
    ASSERT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("U"));

    // An untracked item shows no tracking column and cannot take a serial.
    ui::TGridDBTableView *picksView = f->subView();
    EXPECT_FALSE(picksView->columnByFieldName(QStringLiteral("SERIALNO"))->isVisible());

    // A pick of an item needs a location.
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryPickedLines_->isEditing());
    EXPECT_EQ(f->qryPickedLines_->fieldByName(QStringLiteral("PICKEDDATE")).value().toDate(),
              f->linesPage_->dtePickDate->date());
    EXPECT_EQ(f->qryPickedLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("U"));
    ui::TGridColumn::CellStyle serial;
    picksView->columnByFieldName(QStringLiteral("SERIALNO"))->cellStyle(f->qryPickedLines_->recNo(), serial);
    EXPECT_TRUE(serial.readOnly);
    typeIntoCell(picksView, f->qryPickedLines_->recNo(), columnOf(picksView, QStringLiteral("PICKEDQTY")),
                 QStringLiteral("2"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Location"));
    EXPECT_EQ(picks(), 0);

    // A pick left with quantity 0 is dropped.
    f->qryPickedLines_->fieldByName(QStringLiteral("PICKEDQTY")).setValue(0);
    f->linesPage_->PickLinesGridExit();
    EXPECT_FALSE(f->qryPickedLines_->isEditing());
    EXPECT_EQ(picks(), 0);

    // Ticked without a default location, Add is refused.
    f->linesPage_->chbxOverrideLoc->click();
    f->linesPage_->tblHeader_->fieldByName(QStringLiteral("Warehouse")).setValue(QStringLiteral("W1"));
    ui::clearShownMessages();
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Default Location"));
    EXPECT_FALSE(f->qryPickedLines_->isEditing());
    f->close();
}

TEST_F(DeliveryLinesTest, AutoPickPicksWhatUntrackedLinesStillNeed)
{
    TfrmSalesDeliveries *f = linesOfDelivery();
    ASSERT_NE(f, nullptr);
    sales::TDeliveryLinesPage *page = f->linesPage_;
    page->chbxOverrideLoc->click();
    page->edtIssueWarehouse->setFocus();
    page->tblHeader_->fieldByName(QStringLiteral("Warehouse")).setValue(QStringLiteral("W1"));
    page->tblHeader_->fieldByName(QStringLiteral("Location")).setValue(QStringLiteral("L1"));
    page->btnPrefill->click();
    settle();
    EXPECT_EQ(row(QStringLiteral("select count(*), max(LINECODE), cast(max(PICKEDQTY) as integer), max(PICKWAREHOUSE), "
                                 "max(PICKLOCATION), max(PICKEDDATE) from SALESDELLINESPICKED where ORDERNUMBER='SO410'")),
              QStringLiteral("1|U|3|W1|L1|") + QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(row(QStringLiteral("select cast(REMAININGQTY as integer) from SALESDELLINES where LINECODE='U'")),
              QStringLiteral("0"));
    EXPECT_EQ(row(QStringLiteral("select cast(REMAININGQTY as integer) from SALESDELLINES where LINECODE='S'")),
              QStringLiteral("2"));
    f->close();
}

} // namespace
