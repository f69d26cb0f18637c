// The tools around the purchase line: the touch pad beside the lines (its
// layouts, their refusals, its controls inserting and updating lines), the
// line's stock, speed entry through the line fields and items dropped from
// the drag list.
#include "purchaseorderstest.h"

#include "buildpaths.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "documents/documentservices.h"
#include "documents/touchpadactions.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/touchpad.h"
#include "common/draglist.h"
#include "core/screenregistry.h"
#include "documents/frmqtybreakdisplay.h"
#include "documents/orderlinetools.h"
#include "documents/pickers.h"
#include "purchasing/polinespage.h"
#include "purchasing/polinetools.h"

#include <QFile>
#include <QGraphicsItem>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using purchasing::TfrmPurchaseOrders;

// A layout of one control per entry: id, layer, opacity and data pairs.
struct PadControl {
    const char *id;
    QList<std::pair<const char *, const char *>> data;
    const char *layer = "Main";
    double opacity = 1.0;
};

QByteArray padJson(const QList<PadControl> &Controls, bool MainVisible = true, int Version = 1)
{
    QStringList controls;
    int y = 10000;
    for (const PadControl &c : Controls) {
        QStringList pairs;
        for (const auto &[name, value] : c.data)
            pairs << QStringLiteral("{\"name\": \"%1\", \"value\": \"%2\"}").arg(QLatin1String(name), QLatin1String(value));
        controls << QStringLiteral("{\"id\": \"%1\", \"layer\": \"%2\", \"shape\": \"roundrect\", \"x\": 10000, "
                                   "\"y\": %3, \"width\": 200000, \"height\": 40000, \"text\": \"%1\", "
                                   "\"opacity\": %4, \"colour\": \"ignored\", \"data\": [%5]}")
                        .arg(QLatin1String(c.id), QLatin1String(c.layer))
                        .arg(y)
                        .arg(c.opacity)
                        .arg(pairs.join(QStringLiteral(", ")));
        y += 50000;
    }
    return QStringLiteral("{\"format\": \"tarvane-touchpad\", \"version\": %1, \"width\": 240000, \"height\": 400000, "
                          "\"layers\": [{\"name\": \"Main\", \"visible\": %2}, {\"name\": \"Spare\", \"visible\": false}], "
                          "\"controls\": [%3], \"designer\": {\"grid\": 5}}")
        .arg(Version)
        .arg(MainVisible ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(controls.join(QStringLiteral(", ")))
        .toUtf8();
}

class PurchaseLineToolsTest : public purchasingtest::PurchaseOrdersTest {
protected:
    void SetUp() override
    {
        PurchaseOrdersTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP) "
                             "values ('WDG', 'Widget', 'EA', 'GOODS')"),
              QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE, BREAK1QTY, "
                             "BREAK1BUYPRICE) values ('WDG', 'Harbour Fasteners', 'EA', 10, 4, 9.50)")});
    }

    // A layout file of the rules (or, with User, of the user's TOUCHPADS
    // row) for "Purchasing".
    QString writeLayout(const QByteArray &Json, const QString &Name = QStringLiteral("pad.json"), bool User = false)
    {
        const QString path = dir.filePath(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Json);
        file.close();
        if (User)
            exec(QStringLiteral("insert into TOUCHPADS (ORDERSCREEN, USERNAME, TOUCHPADFILENAME) "
                                "values ('Purchase Orders', :U, :F)"),
                 {{QStringLiteral("U"), core::run().CurrentUserName}, {QStringLiteral("F"), path}});
        else
            exec(QStringLiteral("update PURCHASERULES set TOUCHPADFILENAME = :F"), {{QStringLiteral("F"), path}});
        refreshReads();
        return path;
    }

    // PO1002 with its line of bolts, on the Lines page.
    TfrmPurchaseOrders *linesOf1002()
    {
        order1002();
        TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
        if (f)
            showLines(f);
        return f;
    }

    static ui::TTouchPad *pad(TfrmPurchaseOrders *f) { return f->LineTools->TouchPad; }

    static void click(TfrmPurchaseOrders *f, const char *Id)
    {
        ui::TTouchPad *p = pad(f);
        ASSERT_TRUE(p->isVisible());
        QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->viewCentreOf(QLatin1String(Id)));
        settle();
    }

    int storedLines() const
    {
        return stored(QStringLiteral("count(*)"), QStringLiteral("PURCHASELINES"),
                      QStringLiteral("ORDERNUMBER = 'PO1002'"))
            .toInt();
    }

    QTemporaryDir dir;
};

// "INSERTLINEANDSAVE" with a code, a quantity and a pair naming no column:
// one line added, priced by the line's own rules and stored; the pair
// passed over.
TEST_F(PurchaseLineToolsTest, InsertLineAndSaveAddsAPricedStoredLine)
{
    writeLayout(padJson({{"wdg", {{"Action", "InsertLineAndSave"}, {"linecode", "WDG"}, {"ORDERQTY", "2"},
                                  {"COLOUR", "Red"}}}}));
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    ASSERT_TRUE(pad(f)->isVisible());
    click(f, "wdg");
    EXPECT_FALSE(f->qryDetailLines_->isEditing()) << asked.join('|').toStdString();
    EXPECT_EQ(storedLines(), 2);
    // 10.00 for 2 (the break starts at 4), tax 15 %.
    EXPECT_EQ(line(20, "LINECODE, LINEUNIT, LINEDESCRIPTION, cast(ORDERQTY as integer), "
                       "cast(ORDERUNITPRICE as numeric(18,2)), cast(EXTENDEDORDERTAX as numeric(18,2)), "
                       "cast(EXTENDEDORDERPRICE as numeric(18,2)), TAXCODE, LINESTATUS"),
              QStringLiteral("WDG|EA|Widget|2|10.00|3.00|23.00|G15|Open"));
}

// "INSERTLINE" leaves the line unposted; "UPDATELINE" changes the current
// line without posting it, "UPDATELINEANDSAVE" stores it; a value the
// field cannot take is refused with its message and nothing is stored.
TEST_F(PurchaseLineToolsTest, UpdateLineChangesTheCurrentLineAndBadValuesAreRefused)
{
    writeLayout(padJson({{"five", {{"Action", "UPDATELINE"}, {"ORDERQTY", "5"}}},
                         {"six", {{"Action", "UpdateLineAndSave"}, {"ORDERQTY", "6.5"}}},
                         {"bad", {{"Action", "UPDATELINEANDSAVE"}, {"ORDERQTY", "lots"}}},
                         {"add", {{"Action", "INSERTLINE"}, {"LINECODE", "WDG"}}}}));
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    click(f, "five");
    EXPECT_EQ(l.state(), db::DataSetState::Edit);
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("ORDERQTY")).value()), db::Decimal(5));
    // The quantity's own handler ran: the pack quantity follows it.
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("PACKSIZEQTY")).value()), db::Decimal(5));
    EXPECT_EQ(line(10, "cast(ORDERQTY as integer)"), QStringLiteral("4"));

    click(f, "six");
    EXPECT_FALSE(l.isEditing());
    EXPECT_EQ(line(10, "cast(ORDERQTY as numeric(18,1))"), QStringLiteral("6.5"));

    asked.clear();
    click(f, "bad");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("lots"))) << asked.first().toStdString();
    EXPECT_EQ(line(10, "cast(ORDERQTY as numeric(18,1))"), QStringLiteral("6.5"));
    l.cancel();

    click(f, "add");
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("WDG"));
    EXPECT_EQ(storedLines(), 1);
    // A second "INSERTLINE" goes on with the line being inserted.
    click(f, "add");
    EXPECT_EQ(l.recordCount(), 2);
    l.cancel();
}

// A pair naming a column the receipts keep, or a key, is passed over like
// an unknown name; the quantity beside it is still set and saved.
TEST_F(PurchaseLineToolsTest, PairsOfKeptColumnsArePassedOver)
{
    writeLayout(padJson({{"kept", {{"Action", "UPDATELINEANDSAVE"}, {"TOTALRECEIPTQTY", "5"},
                                   {"EXTENDEDORDERPRICE", "1"}, {"ORDERNUMBER", "PO1"}, {"ORDERQTY", "6"}}}}));
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    click(f, "kept");
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(line(10, "ORDERNUMBER, cast(ORDERQTY as integer), cast(coalesce(TOTALRECEIPTQTY, 0) as integer)"),
              QStringLiteral("PO1002|6|0"));
}

// Only controls of visible layers act; a script control runs its script
// and touches no line; the hovered control is opaque until the mouse leaves
// it, the hand shown over controls with data.
TEST_F(PurchaseLineToolsTest, HiddenLayersScriptsAndHover)
{
    writeLayout(padJson({{"hidden", {{"Action", "INSERTLINEANDSAVE"}, {"LINECODE", "WDG"}}, "Spare"},
                         {"faded", {{"Action", "UPDATELINE"}, {"ORDERQTY", "9"}}, "Main", 0.4},
                         {"plain", {}},
                         {"script", {{"Script", "Reorder Widgets"}, {"Action", "INSERTLINEANDSAVE"}}}}));
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    ui::TTouchPad *p = pad(f);
    EXPECT_FALSE(p->itemOf(QStringLiteral("hidden"))->isVisible());
    EXPECT_EQ(p->controlAt(p->viewCentreOf(QStringLiteral("hidden"))), nullptr);

    QGraphicsItem *faded = p->itemOf(QStringLiteral("faded"));
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.4);
    QTest::mouseMove(p->viewport(), p->viewCentreOf(QStringLiteral("faded")));
    settle();
    EXPECT_DOUBLE_EQ(faded->opacity(), 1.0);
    EXPECT_EQ(p->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(p->viewport(), p->viewCentreOf(QStringLiteral("plain")));
    settle();
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.4);
    EXPECT_EQ(p->viewport()->cursor().shape(), Qt::ArrowCursor);

    click(f, "script");
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(storedLines(), 1);
    EXPECT_EQ(core::run().LastActiveScreen.data(), f);
}

// The user's own layout comes before the rules'; a panel wider than 1,000
// units is the layout's width in pixels + 30. A file that does not parse,
// of another format or of a later version is refused with its reason and
// the panel stays hidden; no file at all hides it without a word.
TEST_F(PurchaseLineToolsTest, LayoutsAreFoundSizedAndRefused)
{
    writeLayout(padJson({{"rules", {{"Action", "INSERTLINE"}}}}), QStringLiteral("rules.json"));
    const QString mine = writeLayout(padJson({{"mine", {{"Action", "INSERTLINE"}}}}), QStringLiteral("mine.json"), true);
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("purchasing")), mine);
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("Point of Sale")), QString());
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    ui::TTouchPad *p = pad(f);
    ASSERT_TRUE(p->isVisible());
    EXPECT_NE(p->itemOf(QStringLiteral("mine")), nullptr);
    EXPECT_EQ(p->itemOf(QStringLiteral("rules")), nullptr);
    EXPECT_EQ(p->width(), 240 + 30);
    EXPECT_EQ(documents::TouchPadPanelWidth(900, 0.001), 0);
    f->close();
    settle();

    struct Case {
        QByteArray json;
        const char *reason;
    };
    const Case cases[] = {{"{\"format\": \"tarvane-touchpad\", ", "unterminated"},
                          {"{\"format\": \"tarvane-workflow\", \"version\": 1}", "not a touch pad layout"},
                          {padJson({{"x", {}}}, true, 2), "version 2"}};
    for (const Case &c : cases) {
        const QString path = writeLayout(c.json, QStringLiteral("mine.json"));
        exec(QStringLiteral("delete from TOUCHPADS"));
        refreshReads();
        asked.clear();
        f = open(QStringLiteral("PO1002"));
        ASSERT_TRUE(f);
        EXPECT_FALSE(pad(f)->isVisible()) << c.reason;
        ASSERT_EQ(asked.size(), 1) << c.reason;
        EXPECT_TRUE(asked.first().startsWith(QStringLiteral("The touch pad layout ") + path + QStringLiteral(" cannot be read: ")));
        EXPECT_TRUE(asked.first().contains(QLatin1String(c.reason))) << asked.first().toStdString();
        f->close();
        settle();
    }
    QFile::remove(dir.filePath(QStringLiteral("mine.json")));
    asked.clear();
    f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    EXPECT_FALSE(pad(f)->isVisible());
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
}

// The stock of the current item line; alternates only for an item that
// has them; the alert of the code for "PURCHASE".
TEST_F(PurchaseLineToolsTest, TheInformationBarShowsTheLinesStock)
{
    exec(QStringLiteral("update ITEMMASTER set ONHANDQTY = 12, AVAILABLEQTY = 9, ALTERNATEAVAILABLE = 1 "
                        "where ITEMCODE = 'BOLT'"));
    refreshReads();
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    purchasing::TPurchaseLineTools *t = f->LineTools;
    EXPECT_TRUE(t->btnStock->isVisibleTo(f));
    EXPECT_EQ(t->btnStock->text(), QStringLiteral("Stock ( 12 / Avail 9 EA )"));
    EXPECT_TRUE(t->btnAlternateItem->isVisibleTo(f));
    // The order's supplier has no buy price of bolts, so no breaks.
    EXPECT_FALSE(t->btnQtyBreakPricing->isVisibleTo(f));
    EXPECT_FALSE(t->pnlAlert->isVisibleTo(f));
    QList<QVariantList> &availability = stubRoutine(QStringLiteral("ShowInventoryAvailability"));
    t->btnStock->click();
    settle();
    ASSERT_EQ(availability.size(), 1);
    EXPECT_EQ(availability.first().value(0).toString(), QStringLiteral("BOLT"));

    // A widget line: the supplier's break at 4, and its alert.
    exec(QStringLiteral("update ITEMMASTER set PURCHASEMESSAGE = 'Check the thread' where ITEMCODE = 'WDG'"));
    refreshReads();
    f->acAdd->trigger();
    settle();
    type(f->findChild<QWidget *>(QStringLiteral("edtCode")), QStringLiteral("WDG"));
    settle();
    EXPECT_TRUE(t->btnQtyBreakPricing->isVisibleTo(f));
    EXPECT_TRUE(t->pnlAlert->isVisibleTo(f));
    EXPECT_EQ(t->btnAlert->text(), QStringLiteral("Check the thread"));
    f->qryDetailLines_->cancel();
}

// "Qty Break Pricing" of a widget line: the order's supplier's breaks of
// the item (not another supplier's), each at its buy price, with no price
// level; the line is posted first.
TEST_F(PurchaseLineToolsTest, TheQtyBreakButtonShowsTheOrdersSuppliersBreaks)
{
    exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE, BREAK1QTY, "
                        "BREAK1BUYPRICE, BREAK2QTY, BREAK2BUYPRICE) "
                        "values ('WDG', 'Coastal Supplies', 'EA', 11, 2, 10.50, 8, 9.00)"));
    order1002();
    exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                        "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values ('PO1002', 20, 'Open', 'Item Code', 'WDG', 'EA', 6, 10)"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    showLines(f);
    ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), 20));
    settle();
    purchasing::TPurchaseLineTools *t = f->LineTools;
    ASSERT_TRUE(t->btnQtyBreakPricing->isVisibleTo(f));
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
        documents::TfrmQtyBreakDisplay *d = documents::frmQtyBreakDisplay();
        if (!d)
            return;
        seen << d->lblCustomer->text() << d->edtCustomer->text()
             << (d->edtPriceLevel->isVisibleTo(d) || d->lblPriceLevel->isVisibleTo(d) ? QStringLiteral("level")
                                                                                       : QStringLiteral("no level"))
             << d->breaks[0].qty->text() << (d->unitPriceOf(1) ? d->unitPriceOf(1)->toString() : QString())
             << (d->breaks[0].value->isVisibleTo(d) ? QStringLiteral("value") : QStringLiteral("no value"))
             << (d->breaks[1].qty->isVisibleTo(d) ? QStringLiteral("break 2") : QStringLiteral("one break"));
        d->btnClose->click();
    });
    t->btnQtyBreakPricing->click();
    settle();
    EXPECT_EQ(seen.join(QLatin1Char('|')),
              QStringLiteral("Supplier|Harbour Fasteners|no level|4|9.5000|no value|one break"));
    EXPECT_FALSE(documents::frmQtyBreakDisplay());
}

// The bar keeps its room from the start: typing a code with stock shows
// its button without moving or shrinking the line's fields. The unit tax
// shows past the company's money places where it has them.
TEST_F(PurchaseLineToolsTest, TheBarHoldsItsRoomAndTheUnitTaxShowsAsStored)
{
    exec(QStringLiteral("update ITEMMASTER set ONHANDQTY = 12, AVAILABLEQTY = 9 where ITEMCODE = 'BOLT'"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('G27', 2.7)"));
    order1002(2);
    // 1.00 at 2.7 %: a unit tax of 0.027 on line 10; line 20 keeps 1.50.
    exec(QStringLiteral("update PURCHASELINES set ORDERUNITPRICE = 1, TAXCODE = 'G27', ORDERUNITTAX = 0.027 "
                        "where LINENUMBER = 10"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->resize(1366, 768);
    showLines(f);
    auto *unitTax = f->findChild<QLineEdit *>(QStringLiteral("edtUnitTax"));
    ASSERT_TRUE(unitTax);
    f->qryDetailLines_->first();
    settle();
    EXPECT_TRUE(unitTax->text().endsWith(QStringLiteral("0.027"))) << unitTax->text().toStdString();
    f->qryDetailLines_->next();
    settle();
    EXPECT_TRUE(unitTax->text().endsWith(QStringLiteral("1.50"))) << unitTax->text().toStdString();

    purchasing::TPurchaseLineTools *t = f->LineTools;
    f->acAdd->trigger();
    settle();
    EXPECT_FALSE(t->btnStock->isVisibleTo(f));
    auto *notes = f->findChild<QWidget *>(QStringLiteral("memLineNotes"));
    auto *qty = f->findChild<QWidget *>(QStringLiteral("edtOrderQty"));
    ASSERT_TRUE(notes && qty);
    const QRect notesBefore(notes->mapTo(f, QPoint()), notes->size());
    const QPoint qtyBefore = qty->mapTo(f, QPoint());
    type(f->findChild<QWidget *>(QStringLiteral("edtCode")), QStringLiteral("BOLT"));
    settle();
    ASSERT_TRUE(t->btnStock->isVisibleTo(f));
    EXPECT_EQ(QRect(notes->mapTo(f, QPoint()), notes->size()), notesBefore);
    EXPECT_EQ(qty->mapTo(f, QPoint()), qtyBefore);
    f->qryDetailLines_->cancel();
}

// The pickers add to the order as stored; once one has, the order and its
// lines are read again on the last line. A header allocating to a job
// order disables them.
TEST_F(PurchaseLineToolsTest, BatchEntryReadsTheOrderAgainAfterAPicker)
{
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    QList<QVariantList> calls;
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchMatrices"), [this, &calls](const QVariantList &args) {
        calls << args;
        exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                            "LINEUNIT, ORDERQTY) values ('PO1002', 20, 'Open', 'Item Code', 'WDG', 'EA', 6)"));
        return QVariant(true);
    });
    auto *matrices = f->findChild<QPushButton *>(QStringLiteral("btnBatch4"));
    ASSERT_TRUE(matrices);
    EXPECT_EQ(matrices->text(), QStringLiteral("Matrices"));
    matrices->click();
    settle();
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchMatrices"), {});
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().value(0).toString(), QStringLiteral("PO1002"));
    EXPECT_EQ(calls.first().value(1).toString(), QStringLiteral("Harbour Fasteners"));
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("WDG"));

    exec(QStringLiteral("update PURCHASEHEADER set DEFAULTALLOCATIONTYPE = 'Job Order' where ORDERNUMBER = 'PO1002'"));
    refreshReads();
    f->rereadHeader();
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    showLines(f);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(f->findChild<QPushButton *>(QStringLiteral("btnBatch") + QString::number(i))->isEnabled()) << i;
}

// "Set Speed Entry Order" lists the line fields by their hints and keeps
// the order chosen for the screen and in the rules.
TEST_F(PurchaseLineToolsTest, SetSpeedEntryOrderKeepsTheChosenOrder)
{
    exec(QStringLiteral("update PURCHASERULES set SPEEDENTRY = 1, SPEEDENTRYORDERPR = 'Code=edtCode'"));
    refreshReads();
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    QStringList offered;
    QString title;
    whenModal([&offered, &title](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmDragSort *>(modal);
        ASSERT_TRUE(d) << "no order dialog";
        title = d->windowTitle();
        for (int i = 0; i < d->lstOrder->count(); ++i) {
            offered << d->lstOrder->item(i)->text();
            if (d->lstOrder->item(i)->text() == QLatin1String("Supplier Contract No"))
                d->lstOrder->item(i)->setCheckState(Qt::Checked);
        }
        d->btnOK->click();
    });
    f->MasterActions->find(QStringLiteral("acSetSpeedEntryOrder"))->execute();
    settle();
    EXPECT_EQ(title, QStringLiteral("Set Speed Entry Order"));
    EXPECT_EQ(offered.size(), 13) << offered.join('|').toStdString();
    EXPECT_EQ(offered.value(0), QStringLiteral("Code"));
    EXPECT_TRUE(offered.contains(QStringLiteral("Line No")));
    const QString expected = QStringLiteral("Code=edtCode\nSupplier Contract No=edtSupplierContract");
    EXPECT_EQ(QString(f->speedEntryOrder()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), expected);
    EXPECT_EQ(stored(QStringLiteral("SPEEDENTRYORDERPR"), QStringLiteral("PURCHASERULES"), QStringLiteral("1 = 1"))
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              expected);
}

// With speed entry in the order Code, Order Qty: Enter walks a new line's
// fields and, after the last, stores the line and starts the next.
TEST_F(PurchaseLineToolsTest, SpeedEntryEnterAfterTheLastFieldAddsTheNextLine)
{
    exec(QStringLiteral("update PURCHASERULES set SPEEDENTRY = 1, SPEEDENTRYORDERPR = 'Code=edtCode' || "
                        "ascii_char(13) || ascii_char(10) || 'Order Qty=edtOrderQty'"));
    refreshReads();
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    QWidget *panel = f->findChild<QWidget *>(QStringLiteral("pnlPurchaseLine"));
    auto *code = qobject_cast<QLineEdit *>(panel->findChild<QWidget *>(QStringLiteral("edtCode")));
    auto *qty = qobject_cast<QLineEdit *>(panel->findChild<QWidget *>(QStringLiteral("edtOrderQty")));
    EXPECT_EQ(panel->findChild<QWidget *>(QStringLiteral("edtSupplierContract"))->property("hint").toString(),
              QStringLiteral("Supplier Contract No"));
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("WDG"));
    QTest::keyClick(code, Qt::Key_Return);
    settle();
    EXPECT_TRUE(qty->hasFocus());
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("3"));
    QTest::keyClick(qty, Qt::Key_Return);
    settle();
    EXPECT_EQ(line(20, "LINECODE, cast(ORDERQTY as integer)"), QStringLiteral("WDG|3"));
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 30);
    f->qryDetailLines_->cancel();
}

// Two items dropped while a new line has no code: that line goes (after
// the standard confirmation), then one stored line per item.
TEST_F(PurchaseLineToolsTest, DroppedItemsReplaceABlankNewLine)
{
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    documentstest::DragListOfItems drag(QStringLiteral("select SYSUNIQUEID, ITEMCODE from ITEMMASTER where ITEMCODE "
                                                       "in ('BOLT', 'WDG') order by ITEMCODE"),
                                        2);
    ui::TGridDBTableView *list = drag.list;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    f->LineTools->DBViewLinesDragDrop(list);
    settle();
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("list(LINENUMBER || ':' || LINECODE || ':' || CODETYPE, ',')"),
                     QStringLiteral("(select * from PURCHASELINES order by LINENUMBER)"),
                     QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("10:BOLT:Item Code,20:BOLT:Item Code,30:WDG:Item Code"));
}

// The layout read without a screen: unknown keys ignored, the pairs kept in
// order, lengths in the file's units.
TEST(TouchPadLayout, ReadsOurFormat)
{
    ui::TouchPadLayout layout;
    QString reason;
    ASSERT_TRUE(layout.parse(padJson({{"a", {{"Action", "INSERTLINE"}, {"ORDERQTY", "2"}}, "Spare", 0.5}}), reason))
        << reason.toStdString();
    EXPECT_EQ(layout.width, 240000);
    ASSERT_EQ(layout.controls.size(), 1);
    const ui::TouchPadControl &c = layout.controls.first();
    EXPECT_EQ(c.geometry, QRectF(10000, 10000, 200000, 40000));
    EXPECT_EQ(c.value(QStringLiteral("action")), QStringLiteral("INSERTLINE"));
    EXPECT_EQ(c.data.at(1).second, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(c.opacity, 0.5);
    EXPECT_FALSE(layout.layerVisible(QStringLiteral("Spare")));
    EXPECT_TRUE(layout.layerVisible(QStringLiteral("Unlisted")));
    EXPECT_FALSE(layout.parse("{\"format\": \"tarvane-touchpad\", \"version\": 1, \"width\": 100, \"height\": 100, "
                              "\"controls\": [{\"shape\": \"star\", \"width\": 5, \"height\": 5}]}",
                              reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("star")));
    EXPECT_TRUE(layout.controls.isEmpty());

    // The demo company's layout reads, its buttons each with an action.
    ASSERT_TRUE(layout.load(buildpaths::schemaDir() + QStringLiteral("/demo/touchpads/purchasing.json"), reason))
        << reason.toStdString();
    int actions = 0;
    for (const ui::TouchPadControl &control : layout.controls)
        actions += control.value(QStringLiteral("Action")).isEmpty() ? 0 : 1;
    EXPECT_EQ(actions, 5);
}

} // namespace
