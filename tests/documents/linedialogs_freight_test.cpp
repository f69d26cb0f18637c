// "Line Freight" on a freight line of the sales and job order screens: the
// consignments typed into the grid, each rated by the descriptor's weight
// and volume rates at the order's exchange rate, the sum taken as the
// line's price and the line priced and stored; closed without the price,
// the rows stay and the line keeps its price. Each of the two dialogs over
// a line's breakdown rows shows only its own kind of row.
//
// The freight descriptor FREIGHT (taxed GST 15 % for Harbour Marine) rates
// 2.50 a kg from 0 kg and 40.00 a m³ from 0 m³; a consignment takes the
// higher of the two.
#include "linestest.h"

#include "core/screenregistry.h"
#include "documents/frmlinefrieght.h"
#include "documents/frmlineqtydimensions.h"
#include "documents/ordersettings.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "sales/frmsalesorders.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using documents::TfrmLineFrieght;

class LineFreightTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        documents::orderPriceSettings().CanChangeOrderPrices = true;
        rows({"insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
              "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
              "values ('LOCAL', 'FRT', 'GST', '2000-01-01')",
              "update DESCRIPTORMASTER set TAXGROUP = 'FRT', FREIGHTFLAG = 1 where DESCRIPTORCODE = 'FREIGHT'",
              "insert into DESCRIPTORFREIGHTRATES (SYSUNIQUEID, DESCRIPTORCODE, DIMENSIONALQTY, DIMENSIONALUNIT, "
              "DIMENSIONALRATE) values (9001, 'FREIGHT', 0, 'Weight', 2.50)",
              "insert into DESCRIPTORFREIGHTRATES (SYSUNIQUEID, DESCRIPTORCODE, DIMENSIONALQTY, DIMENSIONALUNIT, "
              "DIMENSIONALRATE) values (9002, 'FREIGHT', 0, 'Volume', 40.00)",
              "insert into CURRENCYCODES (CURRENCYCODE, CODEDESCRIPTION, CURRENCYSYMBOL) "
              "values ('AUD', 'Australian Dollar', 'A$')",
              "update SALESHEADER set TAXGROUP = 'LOCAL'"});
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            return r.text == QLatin1String("Do you wish to save pending changes?") ? int(ui::mrYes)
                                                                                  : ui::modalResultOf(r.defaultButton);
        });
    }
    void TearDown() override
    {
        documents::orderPriceSettings().CanChangeOrderPrices = false;
        LinesTest::TearDown();
    }

    template <class Screen> static Screen *shown()
    {
        Screen *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<Screen *>(w); s && s->isVisible())
                f = s;
        return f;
    }

    template <class Screen> Screen *onLines(Screen *f)
    {
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }

    // Types Text into the field's cell of the current row, as a user does:
    // the cell's editor opened, the keys typed, Enter.
    static void typeCell(TfrmLineFrieght *d, const char *Field, const QString &Text)
    {
        ui::TGridDBTableView *view = d->DBView;
        ui::TGridColumn *column = view->columnByFieldName(QLatin1String(Field));
        ASSERT_NE(column, nullptr) << Field;
        const QModelIndex at = view->model()->index(d->qryFreight_->recNo(), int(view->columns().indexOf(column)));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *cell = qobject_cast<QLineEdit *>(view->indexWidget(at));
        ASSERT_NE(cell, nullptr) << "no editor on " << Field;
        cell->selectAll();
        QTest::keyClicks(cell, Text);
        QTest::keyClick(cell, Qt::Key_Return);
        settle(3);
    }

    // Add, then the weight and (unless blank) the volume typed.
    static void addConsignment(TfrmLineFrieght *d, const QString &Weight, const QString &Volume)
    {
        d->acAdd->trigger();
        settle(3);
        ASSERT_TRUE(d->qryFreight_->isEditing());
        const QModelIndex at = d->DBView->currentIndex();
        EXPECT_EQ(d->DBView->columns().value(at.column())->fieldName(), QStringLiteral("DIMWEIGHT"))
            << "a new row starts in Weight";
        typeCell(d, "DIMWEIGHT", Weight);
        if (!Volume.isEmpty())
            typeCell(d, "DIMVOLUME", Volume);
    }

    // The stored freight rows of the line: "weight/volume=rate;...".
    QString freightRows(const char *Table, qint64 Line) const
    {
        return committed(QStringLiteral("select list(R, ';') from (select cast(DIMWEIGHT as numeric(18,1)) || '/' || "
                                        "coalesce(cast(DIMVOLUME as numeric(18,1)), '') || '=' || "
                                        "cast(DIMRATE as numeric(18,2)) as R from %1 where HEADERSYSUNIQUEID = :L and "
                                        "CODETYPE = 'Descriptor Code' and LINECODE = 'FREIGHT' order by SYSUNIQUEID)")
                             .arg(QLatin1String(Table)),
                         {{QStringLiteral("L"), Line}})
            .toString();
    }

    // The line's prices and totals: "order|customer|discount|nett|tax|total".
    QString linePrices(const char *Table, qint64 Line) const
    {
        QStringList columns;
        for (const char *c : {"ORDERUNITPRICE", "CUSTOMERUNITPRICE", "DISCOUNTPERCENT", "EXTENDEDNETTPRICE",
                              "EXTENDEDTAX", "EXTENDEDTOTALPRICE"})
            columns << QStringLiteral("coalesce(cast(%1 as numeric(18,2)), '')").arg(QLatin1String(c));
        return committed(QStringLiteral("select %1 from %2 where SYSUNIQUEID = :L")
                             .arg(columns.join(QStringLiteral(" || '|' || ")), QLatin1String(Table)),
                         {{QStringLiteral("L"), Line}})
            .toString();
    }

    QStringList asked;
};

// Two consignments on the sales line: 5 kg and 0.1 m³ (12.50 by weight,
// 4.00 by volume) and 3 kg (7.50) make 20.00, which F12 puts into the
// line: order and customer price 20.00 without a discount, at a quantity
// of 1 nett 20.00, GST 3.00, total 23.00. Opened again, the dialog shows
// the stored rows; a row added and closed with "Close" is kept while the
// line keeps its price. A breakdown row the line had as an item line is
// neither shown nor counted.
TEST_F(LineFreightTest, ASalesFreightLineIsPricedFromItsConsignments)
{
    rows({"insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
          "LINEUNIT, ORDERQTY, TAXCODE, STANDARDUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, ORDERUNITPRICE, "
          "DISCOUNTPERCENT) values (9101, 'SO2', 10, 'Descriptor Code', 'FREIGHT', 'Freight', 'EA', 1, 'GST', 15, 15, "
          "15, 15, 10)",
          "insert into SALESLINEDIMLIST (SYSUNIQUEID, HEADERSYSUNIQUEID, LINECODE, CODETYPE, DIMQTY, DIMLENGTH, "
          "DIMCALCULATEDQTY, DIMRATE) values (9900, 9101, 'NUT-M8', 'Item Code', 2, 1.5, 3, 99)"});
    auto *f = onLines([] {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {QStringLiteral("SO2")});
        return shown<sales::TfrmSalesOrders>();
    }());
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    ui::TAction *qtyDims = f->MasterActions->find(QStringLiteral("acQtyDims"));
    ASSERT_TRUE(qtyDims);

    bool again = true;
    db::Money untouched(1);
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<TfrmLineFrieght *>(modal);
        ASSERT_TRUE(d) << "no freight dialog";
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Line Freight"));
        EXPECT_EQ(QStringList({d->edtDescriptorCode->text(), d->edtDescription->text(), d->edtUnit->text()}),
                  QStringList({"FREIGHT", "Freight", "EA"}));
        EXPECT_EQ(d->edtCurrentPrice->text(), QStringLiteral("15.00"));
        EXPECT_EQ(d->edtCalculatedPrice->text(), QStringLiteral("0.00"));
        EXPECT_EQ(d->qryFreight_->recordCount(), 0) << "the item row is not a consignment";
        EXPECT_FALSE(d->acDelete->isEnabled()) << "nothing to delete";
        EXPECT_FALSE(d->acSave->isEnabled());
        EXPECT_TRUE(d->DBView->columnByFieldName(QStringLiteral("DIMRATE"))->readOnly);
        // Only one at a time.
        again = documents::ShowLineFreight(true, QStringLiteral("FREIGHT"), untouched, 9101, QString(),
                                           db::Decimal(1));

        addConsignment(d, QStringLiteral("5"), QStringLiteral("0.1"));
        EXPECT_TRUE(d->acSave->isEnabled());
        EXPECT_FALSE(d->acDelete->isEnabled()) << "not while editing";
        d->acSave->trigger();
        settle(3);
        EXPECT_EQ(d->edtCalculatedPrice->text(), QStringLiteral("12.50"));
        EXPECT_TRUE(d->acDelete->isEnabled());
        addConsignment(d, QStringLiteral("3"), QString());
        // F12 stores the row being typed and takes the price.
        QTest::keyClick(d, Qt::Key_F12);
    });
    qtyDims->trigger();
    settle();
    EXPECT_FALSE(again);
    EXPECT_EQ(untouched, db::Money(1));
    EXPECT_EQ(freightRows("SALESLINEDIMLIST", 9101), QStringLiteral("5.0/0.1=12.50;3.0/=7.50"));
    EXPECT_EQ(linePrices("SALESLINES", 9101), QStringLiteral("20.00|20.00|0.00|20.00|3.00|23.00"));
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(committed(QStringLiteral("select cast(DIMRATE as numeric(18,2)) from SALESLINEDIMLIST "
                                       "where SYSUNIQUEID = 9900"))
                  .toString(),
              QStringLiteral("99.00"))
        << "the item row stays as it was";

    // Again: the stored rows; one more closed with "Close" is kept (saved
    // on Yes) and the price stays.
    asked.clear();
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<TfrmLineFrieght *>(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->qryFreight_->recordCount(), 2);
        EXPECT_EQ(d->edtCurrentPrice->text(), QStringLiteral("20.00"));
        EXPECT_EQ(d->edtCalculatedPrice->text(), QStringLiteral("20.00"));
        addConsignment(d, QStringLiteral("2"), QString());
        d->btnClose->click();
    });
    qtyDims->trigger();
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Do you wish to save pending changes?")));
    EXPECT_EQ(freightRows("SALESLINEDIMLIST", 9101), QStringLiteral("5.0/0.1=12.50;3.0/=7.50;2.0/=5.00"));
    EXPECT_EQ(linePrices("SALESLINES", 9101), QStringLiteral("20.00|20.00|0.00|20.00|3.00|23.00"));
    f->close();
    settle();
}

// The same consignments on a job line of an order in A$ at 1.25: 10.00 +
// 6.00 = 16.00, shown in the order's currency, become the job line's price.
TEST_F(LineFreightTest, AJobFreightLineIsPricedAtTheOrdersExchangeRate)
{
    rows({"insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
          "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')",
          "delete from JOBRULES",
          "insert into JOBRULES (ALLOWPRINTINGFORPLANNED, DEFAULTORDERLINETYPE) values (0, 'Item')",
          "update JOBHEADER set JOBTYPE = 'SERVICE', JOBSTYLE = 'Customer', TAXGROUP = 'LOCAL', "
          "INVOICECURRENCYCODE = 'AUD', INVOICEEXCHANGERATE = 1.25 where ORDERNUMBER = 'J1'",
          "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
          "TAXCODE, ORDERQTY, STANDARDUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, ORDERUNITPRICE, TASKNAME, "
          "CUSTOMERCODE) values (9201, 'J1', 10, 'Descriptor Code', 'FREIGHT', 'Freight', 'EA', 'GST', 1, 15, 15, 15, "
          "15, 'T-A', 'Harbour Marine')"});
    auto *f = onLines([] {
        jobs::ShowJobOrders(QStringLiteral("J1"));
        return shown<jobs::TfrmJobOrders>();
    }());
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<TfrmLineFrieght *>(modal);
        ASSERT_TRUE(d) << "no freight dialog";
        addConsignment(d, QStringLiteral("5"), QStringLiteral("0.1"));
        addConsignment(d, QStringLiteral("3"), QString());
        d->acSave->trigger();
        settle(3);
        d->DBView->setFocus();
        EXPECT_EQ(d->edtCalculatedPrice->text(), QStringLiteral("A$16.00"));
        d->acUpdate->trigger();
    });
    f->MasterActions->find(QStringLiteral("acQtyDims"))->trigger();
    settle();
    EXPECT_EQ(freightRows("JOBLINEDIMLIST", 9201), QStringLiteral("5.0/0.1=10.00;3.0/=6.00"));
    EXPECT_EQ(committed(QStringLiteral("select cast(ORDERUNITPRICE as numeric(18,2)) || '|' || "
                                       "cast(CUSTOMERUNITPRICE as numeric(18,2)) || '|' || "
                                       "cast(coalesce(DISCOUNTPERCENT, 0) as numeric(18,2)) from JOBLINES "
                                       "where SYSUNIQUEID = 9201"))
                  .toString(),
              QStringLiteral("16.00|16.00|0.00"));
    f->close();
    settle();
}

// Each dialog over a line's breakdown rows reads and totals only its own
// kind; closing the freight dialog answers false and hands back the sum.
TEST_F(LineFreightTest, EachLineDialogShowsOnlyItsOwnRows)
{
    rows({"insert into SALESLINEDIMLIST (SYSUNIQUEID, HEADERSYSUNIQUEID, LINECODE, CODETYPE, DIMQTY, DIMLENGTH, "
          "DIMCALCULATEDQTY) values (9901, 777, 'NUT-M8', 'Item Code', 1, 2.5, 2.5)",
          "insert into SALESLINEDIMLIST (SYSUNIQUEID, HEADERSYSUNIQUEID, LINECODE, CODETYPE, DIMWEIGHT, DIMRATE, "
          "DIMCALCULATEDQTY) values (9902, 777, 'FREIGHT', 'Descriptor Code', 5, 12.5, 40)"});
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmLineFrieght *>(modal);
        ASSERT_TRUE(d) << "no freight dialog";
        EXPECT_EQ(d->qryFreight_->recordCount(), 1);
        EXPECT_EQ(d->edtCalculatedPrice->text(), QStringLiteral("12.50"));
        d->btnClose->click();
    });
    db::Money price(15);
    EXPECT_FALSE(documents::ShowLineFreight(true, QStringLiteral("FREIGHT"), price, 777, QString(), db::Decimal(1)));
    EXPECT_EQ(price, linestest::d("12.50")) << "the sum, which a caller ignores on false";

    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmLineQtyDimensions *>(modal);
        ASSERT_TRUE(d) << "no dimensions dialog";
        EXPECT_EQ(d->qryLineDims_->recordCount(), 1);
        EXPECT_EQ(d->edtTotalQty->text(), QLocale().toString(2.5, 'g', 15));
        d->btnClose->click();
    });
    double qty = 1;
    EXPECT_FALSE(documents::EnterLineQtyDimensions(0, QStringLiteral("NUT-M8"), qty, 777));
}

// A descriptor that does not exist takes no consignments: Add does nothing.
TEST_F(LineFreightTest, AnUnknownDescriptorTakesNoConsignments)
{
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmLineFrieght *>(modal);
        ASSERT_TRUE(d) << "no freight dialog";
        d->acAdd->trigger();
        settle(3);
        EXPECT_FALSE(d->qryFreight_->isEditing());
        EXPECT_EQ(d->qryFreight_->recordCount(), 0);
        EXPECT_EQ(d->edtDescriptorCode->text(), QString());
        EXPECT_EQ(d->edtCalculatedPrice->text(), QStringLiteral("0.00"));
        d->btnClose->click();
    });
    db::Money price(15);
    EXPECT_FALSE(documents::ShowLineFreight(true, QStringLiteral("NOSUCH"), price, 778, QString(), db::Decimal(1)));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESLINEDIMLIST where HEADERSYSUNIQUEID = 778")).toInt(),
              0);
}

} // namespace
