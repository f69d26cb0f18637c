// The add-on sales offered for an order line: the dialog as it opens on a
// BOLT-M8 line of Harbour Marine's order SO1 (NUT-M8 twice at a special
// price of 0.10 that applies, the INSTALL service once at its own price),
// the lines it writes to sales and job orders, and what a failure part way
// leaves.
#include "addonstest.h"
#include "linestest.h"

#include "core/frmdberror.h"
#include "documents/frmaddonsalespopup.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using documents::TfrmAddonSalesPopup;

class AddOnSalesPopupTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        rows(addonstest::addOnRows());
        refreshReads();
    }

    static void settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // The BOLT-M8 line as the sales order screen hands it over.
    static documents::TOrderLine boltLine(const char *order = "SO1")
    {
        documents::TOrderLine o;
        o.LineNo = 40;
        o.LineType = QStringLiteral("Item Code");
        o.LineCode = QStringLiteral("BOLT-M8");
        o.LineUnit = QStringLiteral("EA");
        o.OrderQty = 10;
        o.UnitPrice = 36;
        o.Description = QStringLiteral("Bolt M8");
        o.OrderNumber = QLatin1String(order);
        o.Customer = QStringLiteral("Harbour Marine");
        return o;
    }

    static bool showForSales(const documents::TOrderLine &Line, qint64 LineId = 9001)
    {
        return documents::ShowAddOnSalesPopup(Line.LineCode, Line, 1, QDateTime::currentDateTime(), LineId, QString(),
                                              db::Decimal(0), QStringLiteral("LOCAL"));
    }

    // Runs fn on the popup once it is up.
    void onPopup(std::function<void(TfrmAddonSalesPopup *)> fn)
    {
        whenModal([fn](QWidget *modal) {
            auto *d = qobject_cast<TfrmAddonSalesPopup *>(modal);
            ASSERT_TRUE(d) << "no add-on popup";
            fn(d);
        });
    }

    static QVariant cell(TfrmAddonSalesPopup *d, int row, const char *field)
    {
        return d->tblSelection_->valueAt(row, QLatin1String(field));
    }

    static void untick(TfrmAddonSalesPopup *d, int row)
    {
        d->tblSelection_->moveTo(row);
        d->tblSelection_->edit();
        d->tblSelection_->fieldByName(QStringLiteral("SelectLine")).setValue(false);
    }

    QString salesLine(int lineNo, const QString &columns) const
    {
        return newest(QStringLiteral("SALESLINES"), columns, QStringLiteral("ORDERNUMBER = 'SO1' and LINENUMBER = %1").arg(lineNo));
    }
};

// Opening offers every add-on ticked with its default quantity, the
// engine's price and the special price as a discount; a second call while
// it is open only brings it forward. Creating writes both after the last
// line, each linked to the BOLT-M8 line.
TEST_F(AddOnSalesPopupTest, OffersEveryAddOnAndCreatesTheTickedOnesAfterTheLastLine)
{
    bool again = true;
    onPopup([&again](TfrmAddonSalesPopup *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Add-On Sales Popup"));
        EXPECT_GE(d->minimumWidth(), 700);
        EXPECT_GE(d->minimumHeight(), 510);
        EXPECT_EQ(d->edtLineNo->text(), QStringLiteral("40"));
        EXPECT_EQ(d->edtCode->text(), QStringLiteral("BOLT-M8"));
        EXPECT_EQ(d->edtDescription->text(), QStringLiteral("Bolt M8"));
        ASSERT_EQ(d->tblSelection_->recordCount(), 2);
        for (int r = 0; r < 2; ++r)
            EXPECT_TRUE(cell(d, r, "SelectLine").toBool()) << r;
        EXPECT_EQ(cell(d, 0, "LineCode").toString(), QStringLiteral("NUT-M8"));
        EXPECT_EQ(cell(d, 0, "LineDescription").toString(), QStringLiteral("Nut M8"));
        EXPECT_EQ(cell(d, 0, "Qty").toDouble(), 2);
        EXPECT_DOUBLE_EQ(cell(d, 0, "StdSellPrice").toDouble(), 0.12);
        EXPECT_DOUBLE_EQ(cell(d, 0, "DiscountPercent").toDouble(), 16.67);
        EXPECT_EQ(cell(d, 1, "LineDescription").toString(), QStringLiteral("Installation labour"));
        EXPECT_DOUBLE_EQ(cell(d, 1, "StdSellPrice").toDouble(), 85);
        EXPECT_DOUBLE_EQ(cell(d, 1, "DiscountPercent").toDouble(), 0) << "no special price";
        // The lower box follows the selected row.
        EXPECT_EQ(d->edtSelExplanation->text(), QStringLiteral("One nut per bolt end"));
        EXPECT_EQ(d->memSelNotes->toPlainText(), QStringLiteral("Zinc plated"));
        d->tblSelection_->moveTo(1);
        EXPECT_EQ(d->edtSelExplanation->text(), QStringLiteral("Fitted on site"));
        for (const char *caption : {"Select", "Qty", "Code", "Unit", "Description", "Special Price Applies",
                                    "Special Price", "StdSellPrice", "Discount %", "Sales Explanation", "Notes"}) {
            bool found = false;
            for (const ui::TGridColumn *c : d->DBView->columns())
                found = found || c->caption() == QLatin1String(caption);
            EXPECT_TRUE(found) << caption;
        }
        again = showForSales(boltLine());
        EXPECT_TRUE(d->isVisible());
        d->btnCreate->click();
    });
    EXPECT_TRUE(showForSales(boltLine()));
    settle();
    EXPECT_FALSE(again) << "a second popup opened";
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER = 'SO1'")), 5);
    // 2 at 0.10 with its override: 0.20 nett, 15 % tax 0.03.
    EXPECT_EQ(salesLine(50, "CODETYPE, LINECODE, LINEDESCRIPTION, cast(ORDERQTY as numeric(18,2)), "
                            "cast(ORDERUNITPRICE as numeric(18,2)), PRICEOVERRIDE, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                            "TAXCODE, ANALYSISCODE, ADDONSALESLINKID, ADDONSALESEXTWARRANTY, LINESTATUS"),
              QStringLiteral("Item Code|NUT-M8|Nut M8|2.00|0.10|1|0.20|0.03|GST|HARDWARE|9001|0|Open"));
    // INSTALL once at its own 85.00: 12.75 tax, 97.75 in all.
    EXPECT_EQ(salesLine(60, "CODETYPE, LINECODE, LINEUNIT, cast(ORDERQTY as numeric(18,2)), "
                            "cast(ORDERUNITPRICE as numeric(18,2)), PRICEOVERRIDE, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                            "EXTENDEDTOTALPRICE, TAXCODE, ANALYSISCODE, ADDONSALESLINKID, ADDONSALESEXTWARRANTY"),
              QStringLiteral("Descriptor Code|INSTALL|HR|1.00|85.00|0|85.00|12.75|97.75|GST|SERVICES|9001|1"));
}

// Nothing ticked: told so, the dialog stays open and nothing is written;
// the result is true all the same, so the screen reads its lines again.
TEST_F(AddOnSalesPopupTest, NothingTickedIsToldAndWritesNothing)
{
    bool open = false;
    onPopup([&open](TfrmAddonSalesPopup *d) {
        untick(d, 0);
        untick(d, 1);
        ui::clearShownMessages();
        d->btnCreate->click();
        open = d->isVisible();
        EXPECT_EQ(lastMessageText(), QStringLiteral("Please select at least one line"));
        d->btnCancel->click();
    });
    EXPECT_TRUE(showForSales(boltLine()));
    EXPECT_TRUE(open) << "closed on the message";
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER = 'SO1'")), 3);
}

// An item without add-ons shows an empty list; cancelling answers false.
TEST_F(AddOnSalesPopupTest, AnItemWithoutAddOnsShowsNoneAndCancelAnswersFalse)
{
    documents::TOrderLine nut = boltLine();
    nut.LineCode = QStringLiteral("NUT-M8");
    onPopup([](TfrmAddonSalesPopup *d) {
        EXPECT_EQ(d->tblSelection_->recordCount(), 0);
        d->btnCancel->click();
    });
    EXPECT_FALSE(showForSales(nut));
}

// A quantity typed into the grid is the line's quantity; a discount typed
// there is only shown, the line's comes from the price engine.
TEST_F(AddOnSalesPopupTest, TheTypedQuantityIsTakenAndTheTypedDiscountOnlyShown)
{
    onPopup([](TfrmAddonSalesPopup *d) {
        typeIntoCell(d->DBView, 0, columnOf(d->DBView, QStringLiteral("Qty")), QStringLiteral("4"));
        typeIntoCell(d->DBView, 0, columnOf(d->DBView, QStringLiteral("DiscountPercent")), QStringLiteral("50"));
        EXPECT_EQ(cell(d, 0, "Qty").toDouble(), 4);
        EXPECT_EQ(cell(d, 0, "DiscountPercent").toDouble(), 50);
        untick(d, 1);
        d->btnCreate->click();
    });
    EXPECT_TRUE(showForSales(boltLine()));
    EXPECT_EQ(salesLine(50, "LINECODE, cast(ORDERQTY as numeric(18,2)), EXTENDEDNETTPRICE, EXTENDEDTAX"),
              QStringLiteral("NUT-M8|4.00|0.40|0.06"));
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER = 'SO1'")), 4) << "INSTALL unticked";
}

// The special price as a discount off the engine's price.
TEST_F(AddOnSalesPopupTest, TheDiscountIsTheSpecialPriceOffTheStandardOne)
{
    struct Case {
        double standard, special, discount;
    };
    for (const Case &c : {Case{0.12, 0.10, 16.67}, Case{40, 30, 25}, Case{5, 5, 0}, Case{0, 3, 0}, Case{3, 0, 0},
                          Case{3, 4, -33.33}})
        EXPECT_DOUBLE_EQ(documents::AddOnDiscountPercent(c.standard, c.special), c.discount)
            << c.standard << " " << c.special;
}

// A kitset add-on takes the analysis group and the tax of its descriptor
// row, even where an item of the same code says otherwise.
TEST_F(AddOnSalesPopupTest, AKitsetAddOnIsGroupedAndTaxedAsItsDescriptor)
{
    rows({"insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORUSE, "
          "TAXGROUP, ANALYSISGROUP, STDSELLPRICE) values ('KIT-1', 'Fixing kit', 'EA', 'Kitset Code', 'FAST', 'KITS', "
          "10)",
          "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP, ANALYSISGROUP) "
          "values ('KIT-1', 'Not the kit', 'EA', 99, 'GOODS', 'ITEMS')",
          "delete from ITEMADDONS",
          "insert into ITEMADDONS (ITEMCODE, ADDONTYPE, ADDONCODE, ADDONUNIT, ADDONDEFAULTQTY, SPECIALPRICEAPPLIES, "
          "ADDONSPECIALPRICE, SYSUNIQUEID) values ('BOLT-M8', 'Kitset Code', 'KIT-1', 'EA', 1, 0, 0, 8003)"});
    refreshReads();
    onPopup([](TfrmAddonSalesPopup *d) {
        EXPECT_EQ(cell(d, 0, "LineDescription").toString(), QStringLiteral("Fixing kit"));
        d->btnCreate->click();
    });
    EXPECT_TRUE(showForSales(boltLine()));
    EXPECT_EQ(salesLine(50, "CODETYPE, LINECODE, ANALYSISCODE, TAXCODE, EXTENDEDTAX"),
              QStringLiteral("Kitset Code|KIT-1|KITS|GST|1.50"));
}

// A line the database refuses part way leaves none of them: the error is
// shown, the dialog stays open with the selection as it was, and a second
// try once the cause is gone writes them all.
TEST_F(AddOnSalesPopupTest, ARefusedLineLeavesNoneWrittenAndTheDialogOpen)
{
    exec(QStringLiteral("create exception TEST_NO_INSTALL 'Installation is not sold this week'"));
    exec(QStringLiteral("create trigger TEST_REFUSE_INSTALL for SALESLINES active before insert position 0 as "
                        "begin if (new.LINECODE = 'INSTALL' and exists (select 1 from ITEMMASTER where ITEMCODE = "
                        "'REFUSE')) then exception TEST_NO_INSTALL; end"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE) values ('REFUSE')"));
    refreshReads();
    core::clearShownDBErrors();
    ui::clearShownMessages();
    bool openAfterError = false, ticked = false;
    int linesAfterError = -1;
    onPopup([&](TfrmAddonSalesPopup *d) {
        d->btnCreate->click();
        openAfterError = d->isVisible();
        ticked = cell(d, 0, "SelectLine").toBool() && cell(d, 1, "SelectLine").toBool();
        linesAfterError = count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER = 'SO1'"));
        exec(QStringLiteral("delete from ITEMMASTER where ITEMCODE = 'REFUSE'"));
        d->btnCreate->click();
    });
    EXPECT_TRUE(showForSales(boltLine()));
    QStringList said = core::shownDBErrors();
    for (const auto &m : ui::shownMessages())
        said << m.text;
    EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(QLatin1String("Installation is not sold this week")))
        << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(openAfterError);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(linesAfterError, 3) << "the NUT-M8 line was kept";
    EXPECT_EQ(salesLine(50, "LINECODE") + salesLine(60, "LINECODE"), QStringLiteral("NUT-M8INSTALL"));
}

// A job line without a task: its add-ons go to the one task that takes
// new lines and are numbered within it, after the line it holds.
TEST_F(AddOnSalesPopupTest, AJobLineWithoutATaskHasItsAddOnsNumberedWithinTheTaskTheyGoTo)
{
    rows({"insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE, TAXGROUP) "
          "values ('J3', 'Harbour Marine', 'Open', current_date, 'LOCAL')"});
    task(QStringLiteral("J3"), QStringLiteral("INSTALL"), 7, documents::kMultipleJobLinesLink);
    rows({"insert into JOBLINES (ORDERNUMBER, TASKNAME, TASKSEQUENCE, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
          "values ('J3', 'INSTALL', 7, 10, 'Descriptor Code', 'INSTALL', 1)",
          "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
          "values (9101, 'J3', 50, 'Item Code', 'BOLT-M8', 10)"});
    refreshReads();
    onPopup([](TfrmAddonSalesPopup *d) { d->btnCreate->click(); });
    documents::TOrderLine line = boltLine("J3");
    line.LineNo = 50;
    EXPECT_TRUE(documents::ShowAddOnSalesPopup(line.LineCode, line, 0, QDateTime::currentDateTime(), 9101, QString(),
                                               db::Decimal(0), QStringLiteral("LOCAL")));
    EXPECT_EQ(committed(QStringLiteral("select list(LINECODE || ':' || TASKNAME || ':' || TASKSEQUENCE || ':' || "
                                       "LINENUMBER || ':' || ADDONSALESLINKID, ';') from (select * from JOBLINES "
                                       "where ORDERNUMBER = 'J3' and ADDONSALESLINKID is not null order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("NUT-M8:INSTALL:7:20:9101;INSTALL:INSTALL:7:30:9101"));
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"), QStringLiteral("cast(ORDERUNITPRICE as numeric(18,2)), EXTENDEDTAX"),
                     QStringLiteral("ORDERNUMBER = 'J3' and LINECODE = 'NUT-M8'")),
              QStringLiteral("0.10|0.03"));
}

} // namespace
