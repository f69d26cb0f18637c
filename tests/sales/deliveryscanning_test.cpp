// The delivery's Lines page in scanning entry: every pick of the delivery
// over its lines, a code scanned (typed plus Enter or Tab) into the scan
// line's "Code" cell, resolved, linked to its delivery line and moved on
// from, and the refusals of codes that belong to no line.
#include "salestest.h"

#include "common/frmqrylookup.h"
#include "documents/deliveryops.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "sales/deliveries.h"
#include "sales/deliverylines.h"
#include "sales/deliveryscanning.h"
#include "sales/frmsalesdeliveries.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using sales::TfrmSalesDeliveries;

class DeliveryScanningTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        rows({QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W2', 'L2')"),
              // A serial-tracked scanner, a tap in eaches or boxes, a union
              // on two lines, a cable on none, an hour of fitting.
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) values "
                             "('S', 'Scanner', 'EA', 1)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('T', 'Tap', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('U', 'Union', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('C', 'Cable', 'EA')"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('S', 'EA', 1)"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('T', 'EA', 1)"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('T', 'BOX', 10)"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('U', 'EA', 1)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                             "values ('FIT', 'Fitting', 'HR')"),
              // The order picks from W1/L1 unless a stock row says otherwise.
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERSTYLE, "
                             "OVERRIDELOCATIONS, DEFAULTISSUEWAREHOUSE, DEFAULTISSUELOCATION) values "
                             "('SO420', 'ACME', 'Open', 'Delivery', 1, 'W1', 'L1')")});
        for (const auto &[id, lineNo, type, code, qty] :
             {std::tuple{4201, 10, "Item Code", "S", 2}, std::tuple{4202, 20, "Item Code", "T", 5},
              std::tuple{4203, 30, "Item Code", "U", 3}, std::tuple{4204, 40, "Item Code", "U", 4},
              std::tuple{4205, 50, "Descriptor Code", "FIT", 2}})
            rows({QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                 "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS, REQUIREDDATE) values "
                                 "(%1, 'SO420', %2, '%3', '%4', 'Line %2', 'EA', %5, 0, 'Open', current_date)")
                      .arg(id)
                      .arg(lineNo)
                      .arg(QLatin1String(type), QLatin1String(code))
                      .arg(qty)});
        // Two scanners in stock: SC-001 in W2/L2 with its batch, SC-002 in W1/L1.
        for (const auto &[serial, warehouse, location, batch] :
             {std::tuple{"SC-001", "W2", "L2", "B7"}, std::tuple{"SC-002", "W1", "L1", ""}})
            rows({QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                                 "ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, SERIALNO, BATCHNO) "
                                 "values ('ADJUSTMENT', 'Opening', 'Opening', 'S', '%1', '%2', 'EA', 1, '%3', '%4')")
                      .arg(QLatin1String(warehouse), QLatin1String(location), QLatin1String(serial),
                           QLatin1String(batch))});
    }

    // The delivery of SO420 on the Lines page, entered in that mode.
    void setMode(const char *Mode)
    {
        exec(QStringLiteral("update SALESRULES set DELIVERYLINEENTRYMODE=:M"), {{QStringLiteral("M"), QLatin1String(Mode)}});
    }

    TfrmSalesDeliveries *scanningStation(const char *Mode, const char *Status = nullptr)
    {
        setMode(Mode);
        const QList<QVariantMap> orders = sales::OrderRowsForDelivery({.singleOrder = "SO420"});
        EXPECT_FALSE(orders.isEmpty());
        const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(orders.value(0), {}, {}, true);
        m_deliveryNo = made.deliveryNo;
        if (Status)
            exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS=:S where DELIVERYNO=:D"),
                 {{QStringLiteral("S"), QLatin1String(Status)}, {QStringLiteral("D"), m_deliveryNo}});
        return openStation();
    }

    // The station with the picking defaults unticked: the scans here take
    // their places from the order and the stock.
    TfrmSalesDeliveries *openStation()
    {
        TfrmSalesDeliveries *f = openDeliveryLines(m_deliveryNo);
        if (!f)
            return nullptr;
        db::DataSet &defaults = *f->linesPage_->tblHeader_;
        if (!defaults.isEditing())
            defaults.edit();
        defaults.fieldByName(QStringLiteral("OverrideLocation")).setValue(false);
        defaults.post();
        return f;
    }

    static db::SqlDataSet &scanLine(TfrmSalesDeliveries *f) { return *f->linesPage_->scanning_->qryPickedLinesScan_; }

    static QString focusedField(TfrmSalesDeliveries *f)
    {
        ui::TGridColumn *c = f->subView()->column(f->subView()->currentIndex().column());
        return c ? c->fieldName() : QString();
    }

    // A scanner: the code typed into the scan line's Code cell, then the key.
    static void scan(TfrmSalesDeliveries *f, const QString &Code, Qt::Key Key = Qt::Key_Return)
    {
        typeIntoCell(f->subView(), scanLine(f).recNo(), columnOf(f->subView(), QStringLiteral("LINECODE")), Code, Key);
        settle();
    }

    // The quantity typed into the focused cell, then Tab.
    static void typeQuantity(TfrmSalesDeliveries *f, const QString &Qty)
    {
        ui::TGridDBTableView *view = f->subView();
        typeIntoCell(view, view->currentIndex().row(), view->currentIndex().column(), Qty, Qt::Key_Tab);
        settle();
    }

    // The stored picks of the delivery: code, serial, batch, place, quantity
    // and line number, in the order stored.
    QString picks() const
    {
        return row(QStringLiteral(
            "select list(P.LINECODE || '/' || coalesce(P.SERIALNO, '-') || '/' || coalesce(P.BATCHNO, '-') || '@' || "
            "coalesce(P.PICKWAREHOUSE, '') || '/' || coalesce(P.PICKLOCATION, '') || '=' || cast(P.PICKEDQTY as integer) || ' line ' || "
            "L.LINENUMBER, ', ') from (select * from SALESDELLINESPICKED where DELIVERYNO=%1 order by SYSUNIQUEID) P "
            "left join SALESDELLINES L on L.SYSUNIQUEID=P.HEADERSYSUNIQUEID")
                       .arg(m_deliveryNo));
    }

    // The next pick list cancelled, its title kept.
    void cancelPickList(QString &Title)
    {
        whenModal([&Title](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no pick list";
            Title = lookup->windowTitle();
            lookup->btnCancel->click();
        });
    }

    int m_deliveryNo = 0;
};

TEST_F(DeliveryScanningTest, ThePageBecomesAScanningStationWithAScanLineWaiting)
{
    TfrmSalesDeliveries *f = scanningStation("Scanning");
    ASSERT_NE(f, nullptr);
    auto *layout = qobject_cast<QBoxLayout *>(f->linesPage()->layout());
    ASSERT_NE(layout, nullptr);
    auto *lines = f->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbLines"));
    auto *picked = f->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbPickedLines"));
    // The picks above, the delivery lines below under "Lines".
    EXPECT_LT(layout->indexOf(picked), layout->indexOf(lines));
    EXPECT_EQ(lines->title(), QStringLiteral("Lines"));
    ui::TGridDBTableView *view = f->subView();
    EXPECT_EQ(view->dataSet(), &scanLine(f));
    EXPECT_TRUE(view->columnByFieldName(QStringLiteral("LINECODE"))->isVisible());
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("LINECODE"))->properties.kind, ui::EditorKind::ButtonLookup);
    EXPECT_FALSE(view->columnByFieldName(QStringLiteral("PICKEDNOTE"))->isVisible());
    for (const char *tracking : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        EXPECT_TRUE(view->columnByFieldName(QLatin1String(tracking))->isVisible()) << tracking;
    // Not even on the serial-tracked line: the import is standard entry's.
    ASSERT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("S"));
    EXPECT_FALSE(f->linesPage_->pnlImport->isVisibleTo(f));
    EXPECT_EQ(scanLine(f).state(), db::DataSetState::Insert);
    EXPECT_EQ(focusedField(f), QStringLiteral("LINECODE"));

    // A serial goes on to the next scan line in either mode; the grid holds
    // the picks of every line.
    scan(f, QStringLiteral("SC-002"));
    EXPECT_EQ(picks(), QStringLiteral("S/SC-002/-@W1/L1=1 line 10"));
    EXPECT_EQ(scanLine(f).state(), db::DataSetState::Insert);
    scan(f, QStringLiteral("FIT"), Qt::Key_Tab);
    EXPECT_EQ(focusedField(f), QStringLiteral("PICKEDQTY"));
    typeQuantity(f, QStringLiteral("2"));
    EXPECT_EQ(picks(), QStringLiteral("S/SC-002/-@W1/L1=1 line 10, FIT/-/-@/=2 line 50"));
    EXPECT_EQ(focusedField(f), QStringLiteral("LINECODE"));
    EXPECT_EQ(scanLine(f).recordCount(), 3);
    scanLine(f).cancel();
    f->close();
}

TEST_F(DeliveryScanningTest, SingleScanResolvesLinksAndMovesOn)
{
    TfrmSalesDeliveries *f = scanningStation("SingleScan");
    ASSERT_NE(f, nullptr);
    db::SqlDataSet &line = scanLine(f);
    const auto field = [&line](const char *name) { return line.fieldByName(QLatin1String(name)).asString(); };

    // A stock row: serial, batch and place from stock, one of it, the pick
    // stored on the scanner's line and a new scan line waiting.
    scan(f, QStringLiteral("SC-001"));
    EXPECT_EQ(picks(), QStringLiteral("S/SC-001/B7@W2/L2=1 line 10"));
    EXPECT_EQ(line.state(), db::DataSetState::Insert);
    EXPECT_TRUE(field("LINECODE").isEmpty());
    EXPECT_EQ(focusedField(f), QStringLiteral("LINECODE"));

    // The same serial again is refused: it cannot go out twice.
    ui::clearShownMessages();
    scan(f, QStringLiteral("SC-001"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Serial Number: SC-001 is already picked on this delivery"));
    EXPECT_TRUE(line.isEditing());
    EXPECT_EQ(picks(), QStringLiteral("S/SC-001/B7@W2/L2=1 line 10"));

    // Codes that are no line's, or nothing's: refused, the code left in the
    // scan line being edited, nothing stored.
    const struct {
        const char *code;
        const char *message;
    } refused[] = {{"C", "Sorry no DeliveryLine exists for this Code"}, {"zz-unknown", "The Code entered was not found"}};
    for (const auto &r : refused) {
        ui::clearShownMessages();
        scan(f, QLatin1String(r.code));
        EXPECT_EQ(lastMessageText(), QLatin1String(r.message)) << r.code;
        EXPECT_TRUE(line.isEditing()) << r.code;
        EXPECT_EQ(field("LINECODE"), QLatin1String(r.code));
        EXPECT_EQ(focusedField(f), QStringLiteral("LINECODE")) << r.code;
    }
    EXPECT_EQ(count(QStringLiteral("SALESDELLINESPICKED"), QStringLiteral("DELIVERYNO=%1").arg(m_deliveryNo)), 1);

    // An item of two units: the unit chosen, the line filled, the quantity
    // left to the user.
    pickRowHolding(QStringLiteral("BOX"));
    scan(f, QStringLiteral("T"));
    EXPECT_EQ(field("LINECODE"), QStringLiteral("T"));
    EXPECT_EQ(field("PICKUNIT"), QStringLiteral("BOX"));
    EXPECT_EQ(field("PICKWAREHOUSE") + QLatin1Char('/') + field("PICKLOCATION"), QStringLiteral("W1/L1"));
    EXPECT_EQ(line.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value(),
              committed(QStringLiteral("select SYSUNIQUEID from SALESDELLINES where DELIVERYNO=:D and LINENUMBER=20"),
                        {{QStringLiteral("D"), m_deliveryNo}}));
    EXPECT_EQ(line.fieldByName(QStringLiteral("PICKEDQTY")).asDouble(), 0.0);
    EXPECT_EQ(focusedField(f), QStringLiteral("PICKEDQTY"));
    EXPECT_TRUE(line.isEditing());

    // A code on two lines asks which; none chosen leaves the scan line
    // unlinked and waiting, and it cannot be stored so.
    QString title;
    cancelPickList(title);
    scan(f, QStringLiteral("U"));
    EXPECT_EQ(title, QStringLiteral("Select a Delivery Line"));
    EXPECT_TRUE(line.isEditing());
    EXPECT_TRUE(line.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value().isNull());
    EXPECT_EQ(picks(), QStringLiteral("S/SC-001/B7@W2/L2=1 line 10"));
    // Chosen: the pick is that line's, one of the union at the order's place.
    pickRowHolding(QStringLiteral("40"));
    scan(f, QStringLiteral("U"));
    EXPECT_EQ(picks(), QStringLiteral("S/SC-001/B7@W2/L2=1 line 10, U/-/-@W1/L1=1 line 40"));
    EXPECT_EQ(row(QStringLiteral("select list(cast(DELIVERYQTY as integer), ' ') from (select DELIVERYQTY from "
                                 "SALESDELLINES where DELIVERYNO=%1 and LINENUMBER in (30, 40) order by LINENUMBER)")
                      .arg(m_deliveryNo)),
              QStringLiteral("0 1"));
    EXPECT_EQ(line.state(), db::DataSetState::Insert);
    line.cancel();
    f->close();
}

TEST_F(DeliveryScanningTest, ScanningADescriptorWaitsForItsQuantity)
{
    TfrmSalesDeliveries *f = scanningStation("Scanning");
    ASSERT_NE(f, nullptr);
    db::SqlDataSet &line = scanLine(f);
    ui::TGridDBTableView *view = f->subView();
    // The Code button (F3) chooses a line of the delivery and takes its code.
    pickRowHolding(QStringLiteral("50"));
    view->setFocus();
    view->setCurrentIndex(view->model()->index(line.recNo(), columnOf(view, QStringLiteral("LINECODE"))));
    QTest::keyClick(view, Qt::Key_F3);
    settle();
    EXPECT_EQ(line.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("FIT"));
    EXPECT_EQ(line.fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Descriptor Code"));
    EXPECT_EQ(line.fieldByName(QStringLiteral("PICKUNIT")).asString(), QStringLiteral("HR"));
    // Scanning counts nothing by itself.
    EXPECT_EQ(line.fieldByName(QStringLiteral("PICKEDQTY")).asDouble(), 0.0);
    EXPECT_EQ(focusedField(f), QStringLiteral("PICKEDQTY"));
    // Leaving the quantity stores the pick and opens the next scan line.
    typeQuantity(f, QStringLiteral("2"));
    EXPECT_EQ(picks(), QStringLiteral("FIT/-/-@/=2 line 50"));
    EXPECT_EQ(line.state(), db::DataSetState::Insert);
    EXPECT_EQ(focusedField(f), QStringLiteral("LINECODE"));
    line.cancel();
    f->close();
}

// A job order's delivery picks an item where a sales order would: the
// job's own override places are not the scan's.
TEST_F(DeliveryScanningTest, AJobDeliveryTakesTheSalesPlaces)
{
    rows({QStringLiteral("update ITEMMASTER set DEFAULTISSUEWHOUSE='W2', DEFAULTISSUELOCATION='L2' where ITEMCODE='U'"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, OVERRIDELOCATIONS, DEFAULTISSUEWAREHOUSE, "
                         "DEFAULTISSUELOCATION) values ('J1', 'ACME', 1, 'W1', 'L1')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME) values ('J1', 'T1')"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                         "ORDERQTY, LINESTATUS) values ('J1', 'T1', 10, 'Item Code', 'U', 'EA', 2, 'Open')")});
    QString message;
    const qint64 key = documents::CreateJobDelivery(QStringLiteral("J1"), QStringLiteral("T1"), message);
    ASSERT_GT(key, 0) << message.toStdString();
    m_deliveryNo = committed(QStringLiteral("select DELIVERYNO from SALESDELIVERYHEADER where SYSUNIQUEID=:K"),
                             {{QStringLiteral("K"), key}})
                       .toInt();
    setMode("SingleScan");
    TfrmSalesDeliveries *f = openStation();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("U"));
    EXPECT_EQ(picks(), QStringLiteral("U/-/-@W2/L2=1 line 10"));
    scanLine(f).cancel();
    f->close();
}

TEST_F(DeliveryScanningTest, AShippedDeliveryTakesNoScanLine)
{
    ui::clearShownMessages();
    TfrmSalesDeliveries *f = scanningStation("SingleScan", "Shipped");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lastMessageText(), QStringLiteral("You cannot add to a Delivery that has been Shipped Invoiced or Closed"));
    EXPECT_FALSE(scanLine(f).isEditing());
    f->close();
}

} // namespace
