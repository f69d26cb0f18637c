// The Lines page of the sales order screen driven as a user drives it: the
// empty line of an order without lines, a code typed and checked, the
// defaults it brings, a typed quantity and price and the row stored, and
// the repricing of every line after a currency change.
#include "../documents/linestest.h"
#include "documents/ordersettings.h"
#include "core/scripthost.h"
#include "scripting/scriptingservices.h"

#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlines.h"
#include "sales/salesorderlinespage.h"
#include "sales/salessettings.h"
#include "documents/frmqtybreakdisplay.h"

#include <QTabWidget>
#include <QTimer>

namespace {

using sales::TfrmSalesOrders;

// Drives the order screen through real widgets and key events, then checks the same line in three
// places: the dataset in the form, the text in the editors and the row in the database. SetUp
// seeds an item and its tax on top of the base fixture's data. openLines brings the form to its
// Lines page, editor finds a control by its object name, and type enters text and tabs out so that
// the control's checks run. A test closes its form at the end, because openLines looks for a
// visible one.
class SalesOrderLinesScreenTest : public linestest::LinesTest {
protected:
    // The base set-up has to run first: the two updates at the end change order rows that it
    // provides, and they have no where clause, so they reach every header and every line.
    void SetUp() override
    {
        LinesTest::SetUp();
        // This setting lives outside the fixture and would carry over into later tests, so
        // TearDown sets it back to false.
        documents::orderPriceSettings().CanChangeOrderPrices = true;
        // These rows form one chain to a tax rate: the header's group LOCAL and the item's group
        // G125 meet in TAXMATRIX, which gives T125 at 12.5 %. A test that expects T125 on a line
        // relies on all of them.
        rows({"insert into TAXCODES (TAXCODE, TAXRATE) values ('T125', 12.5)",
              "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
              "values ('LOCAL', 'G125', 'T125', '2000-01-01')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, ANALYSISGROUP, SALESNOTES, "
              "STDSELLPRICE) values ('WDG', 'Widget', 'BOX', 'G125', 'TOOLS', 'Handle with care', 40)",
              "update SALESHEADER set TAXGROUP = 'LOCAL'",
              "update SALESLINES set LINECODE = 'BOLT-M8', CODETYPE = 'Item Code', ORDERQTY = 1"});
    }
    void TearDown() override
    {
        documents::orderPriceSettings().CanChangeOrderPrices = false;
        LinesTest::TearDown();
    }

    // Returns the visible order form with its Lines page in front, or null when no such form is on
    // screen, so callers assert the result before using it.
    TfrmSalesOrders *openLines(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = nullptr;
        // The result of the open routine is not used, so the form is looked up among the top-level
        // windows. Hidden forms are passed over; with two visible ones the later in the list would
        // win.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmSalesOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        // The window is made active before the page is changed, since the tests go on to send keys
        // and check which control has the focus.
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }

    // Searches all descendants of the form and returns null when the name is not found or the
    // control is not a T. Asking for plain QWidget finds an editor whatever its class, which is
    // enough for typing into it.
    template <class T> static T *editor(TfrmSalesOrders *f, const char *name)
    {
        return f->findChild<T *>(QLatin1String(name));
    }

    // Enters text as a user would. The closing Tab matters as much as the keys: leaving the
    // control is what sets off its check and the defaults that follow.
    static void type(QWidget *edit, const QString &text)
    {
        edit->setFocus();
        // Selecting the old text makes the new text replace it; otherwise a second code would be
        // added to the first. An editor that is not a QLineEdit is typed into as it stands.
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

TEST_F(SalesOrderLinesScreenTest, AnOrderWithoutLinesOpensOnANewLineNumberedTen)
{
    TfrmSalesOrders *f = openLines(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    // A real pause, so that timers of the screen can fire before the state of the dataset is read.
    // The tests that expect a new line on SO2 wait in the same way.
    QTest::qWait(200);
    settle();
    // An assertion rather than an expectation, as the rest of the test works on the pending new
    // line.
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 10);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINESTATUS")).asString(), QStringLiteral("Open"));

    // Saved without a code: refused, the line stays in edit.
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(sales::kSelectACode));
    EXPECT_TRUE(f->qryDetailLines_->isEditing());
    // The refused line is still pending, so it is dropped before the form closes.
    f->qryDetailLines_->cancel();
    f->close();
    settle();
}

// Follows one line from a wrong code to the stored row: the code is refused, then accepted, the
// item fills the other fields, and the typed quantity and price end up in the line's and the
// header's amounts.
TEST_F(SalesOrderLinesScreenTest, ACodeTypedBringsItsDefaultsAndATypedPriceIsStored)
{
    TfrmSalesOrders *f = openLines(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    QTest::qWait(200);
    settle();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // The type is set directly in the field because a typed code is not taken while the line has
    // no type.
    f->qryDetailLines_->fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));

    auto *code = editor<ui::TButtonEdit>(f, "edtCode");
    ASSERT_TRUE(code);
    type(code, QStringLiteral("NOPE"));
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(sales::kItemCodeUnknown));
    // Tab was pressed, yet the focus must be back on the code, so that the user can correct it at
    // once.
    EXPECT_TRUE(code->hasFocus());

    // Typed in lower case on purpose: the line must hold the code as the item master spells it,
    // WDG.
    type(code, QStringLiteral("wdg"));
    settle();
    db::SqlDataSet &l = *f->qryDetailLines_;
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("WDG"));
    // Four of these values are copied from the item; the fifth, T125, is worked out from the tax
    // groups of the order and the item. Comparing them as one list shows all five when one
    // differs.
    EXPECT_EQ(QStringList({l.fieldByName(QStringLiteral("LINEUNIT")).asString(),
                           l.fieldByName(QStringLiteral("LINEDESCRIPTION")).asString(),
                           l.fieldByName(QStringLiteral("ANALYSISCODE")).asString(),
                           l.fieldByName(QStringLiteral("LINENOTES")).asString(),
                           l.fieldByName(QStringLiteral("TAXCODE")).asString()}),
              QStringList({"BOX", "Widget", "TOOLS", "Handle with care", "T125"}));

    type(editor<QWidget>(f, "edtOrderQty"), QStringLiteral("7"));
    type(editor<QWidget>(f, "edtUnitPrice"), QStringLiteral("3.335"));
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(l.isEditing());
    // 7 x 3.335 = 23.345 is stored as 23.35. The unit tax is 3.335 x 0.125 = 0.416875, and seven
    // of them, 2.918125, give 2.92. The total is the sum of the two rounded amounts, 26.27;
    // rounding the exact sum 26.263125 would give 26.26. The last 1 marks the price as set by
    // hand.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"),
                     QStringLiteral("LINENUMBER,LINECODE,ORDERQTY,ORDERUNITPRICE,ORDERUNITTAX,EXTENDEDNETTPRICE,"
                                    "EXTENDEDTAX,EXTENDEDTOTALPRICE,PRICEOVERRIDE"),
                     QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("10|WDG|7.0000|3.3350|0.4168750000|23.35|2.92|26.27|1"));
    // The order has just this one line, so the header must carry the line's own nett and total
    // amounts after the save.
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), QStringLiteral("ORIGINALORDERAMOUNT,ORIGINALTOTALAMOUNTNOFREIGHT"),
                     QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("23.35|26.27"));
    f->close();
    settle();
}

// The rules' default line type is already chosen on a new line; with the
// type cleared, a typed code fills nothing and the user is sent to the type.
TEST_F(SalesOrderLinesScreenTest, ANewLineTakesTheRulesTypeAndACodeWithoutATypeIsNotTaken)
{
    // The rules are changed before the form opens, so that they are in place when the new line
    // takes its defaults. They say 'Item', while the line's field and the combo box show 'Item
    // Code'.
    rows({"update SALESRULES set DEFAULTORDERLINETYPE = 'Item'"});
    TfrmSalesOrders *f = openLines(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    QTest::qWait(200);
    settle();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    db::SqlDataSet &l = *f->qryDetailLines_;
    EXPECT_EQ(l.fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Item Code"));
    auto *types = editor<ui::TDBComboBox>(f, "cbxLineType");
    ASSERT_TRUE(types);
    EXPECT_EQ(types->currentText(), QStringLiteral("Item Code"));

    // An empty QVariant clears the field to null, which takes away the default checked just above.
    l.fieldByName(QStringLiteral("CODETYPE")).setValue(QVariant());
    settle();
    auto *code = editor<ui::TButtonEdit>(f, "edtCode");
    ASSERT_TRUE(code);
    type(code, QStringLiteral("WDG"));
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Line Type"));
    // The focus must land on the type box and not on the control that Tab would reach next.
    EXPECT_TRUE(types->hasFocus());
    // WDG is a valid item that would fill all four fields, so their being empty comes from the
    // missing type and not from an unknown code.
    for (const char *field : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
        EXPECT_TRUE(l.fieldByName(QLatin1String(field)).asString().isEmpty()) << field;
    l.cancel();
    f->close();
    settle();
}

// 0.6667 x 3.9973 is 2.66499991: the rounding rule's ten-millionth takes
// it to 2.67, on screen as the engine prices it and in the row the line
// rules store.
TEST_F(SalesOrderLinesScreenTest, ALineAmountJustUnderHalfACentRoundsUpOnScreenAndStored)
{
    // The price is chosen for its product with the quantity 0.6667. Plain rounding to cents would
    // give 2.66, while 2.66499991 + 0.0000001 = 2.66500001 gives 2.67.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) "
                        "values ('RND', 'Rounding', 'EA', 3.9973)"));
    TfrmSalesOrders *f = openLines(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    QTest::qWait(200);
    settle();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    f->qryDetailLines_->fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
    type(editor<ui::TButtonEdit>(f, "edtCode"), QStringLiteral("RND"));
    settle();
    type(editor<QWidget>(f, "edtOrderQty"), QStringLiteral("0.6667"));
    settle();
    auto *nett = editor<QLineEdit>(f, "edtLineNettAmount");
    ASSERT_TRUE(nett);
    EXPECT_EQ(nett->text(), QStringLiteral("2.67")) << "priced by the engine";
    // The same price is typed over the one the engine found, so the amount is worked out again
    // from a price set by hand and must not move by a cent.
    type(editor<QWidget>(f, "edtUnitPrice"), QStringLiteral("3.9973"));
    settle();
    EXPECT_EQ(nett->text(), QStringLiteral("2.67")) << "the price typed";
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("ORDERQTY,ORDERUNITPRICE,EXTENDEDNETTPRICE"),
                     QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("0.6667|3.9973|2.67"));
    // Read once more after the save, since the box now shows the posted row and not the values
    // being edited.
    EXPECT_EQ(nett->text(), QStringLiteral("2.67")) << "as stored";
    f->close();
    settle();
}

TEST_F(SalesOrderLinesScreenTest, AnOrderWithLinesOpensOnItsFirstLine)
{
    TfrmSalesOrders *f = openLines(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    QTest::qWait(200);
    settle();
    // Browse state and a count of two show that no empty line was added to an order that already
    // has lines.
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);
    f->close();
    settle();
}

TEST_F(SalesOrderLinesScreenTest, ARateChangeRepricesTheLinesWithoutOverrideAndReopensThemOnce)
{
    // Twenty lines of BOLT-M8 (36 at Harbour Marine's level), the odd ones
    // with a price set by hand; the order pricing asks for the lines again
    // after every post.
    exec(QStringLiteral("delete from SALESLINES"));
    for (int i = 1; i <= 20; ++i)
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                            "ORDERUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, PRICEOVERRIDE) values ('SO1', :N, "
                            "'Item Code', 'BOLT-M8', 'EA', 1, 30, 30, 30, :O)"),
             {{QStringLiteral("N"), i * 10}, {QStringLiteral("O"), i % 2}});
    // With a body that returns 1 in every case, each post asks for a refresh. A loop that obeyed
    // each request would reopen the lines again and again, which the counter below would show.
    rows({QStringLiteral("alter procedure GET_ORDERPRICING (PASSEDORDER VARCHAR(15), PASSEDORDERCLASS VARCHAR(10), "
                         "PASSEDCUSTOMER VARCHAR(50), PRICEDATE TIMESTAMP) RETURNS (REFRESHLINES INTEGER) AS "
                         "BEGIN REFRESHLINES = 1; END")});
    TfrmSalesOrders *f = openLines(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    settle();
    db::SqlDataSet &l = *f->qryDetailLines_;
    ASSERT_EQ(l.recordCount(), 20);
    // Rows count from 0, so index 4 is the fifth line, number 50. The check after the repricing
    // expects to be on it again.
    l.moveTo(4);
    int opened = 0;
    // Connected after the form has loaded its lines, so the first opening is not counted.
    QObject::connect(&l, &db::DataSet::opened, f, [&opened] { ++opened; });

    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    f->qryMasterEntry_->edit();
    // Changing the rate in the header is enough to start the repricing; the header itself is not
    // saved.
    f->qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE")).setValue(QVariant::fromValue(db::Decimal(2)));
    settle();
    EXPECT_EQ(opened, 1) << "one reopen at the end of the loop";
    EXPECT_FALSE(f->linesLooping());
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 50) << "on the line that had the focus";
    // The distinct pairs of price and override sum up all twenty rows: the lines with an override
    // kept 30, the others went to 36. A single line treated wrongly would add a third pair.
    EXPECT_EQ(committed(QStringLiteral("select list(distinct cast(ORDERUNITPRICE as integer) || '/' || PRICEOVERRIDE) "
                                       "from SALESLINES where ORDERNUMBER='SO1'"))
                  .toString(),
              QStringLiteral("30/1,36/0"));
    f->qryMasterEntry_->cancel();
    f->close();
    settle();
}

TEST_F(SalesOrderLinesScreenTest, AnErrorInTheLoopLeavesEveryLineAsItWas)
{
    exec(QStringLiteral("delete from SALESLINES"));
    for (int i = 1; i <= 20; ++i)
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                            "ORDERUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE) values ('SO1', :N, 'Item Code', "
                            "'BOLT-M8', 'EA', 1, 30, 30, 30)"),
             {{QStringLiteral("N"), i * 10}});
    rows({QStringLiteral("alter table SALESLINES add constraint TEST_LINE_120 check (LINENUMBER <> 120 or "
                         "ORDERUNITPRICE = 30)")});
    TfrmSalesOrders *f = openLines(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE")).setValue(QVariant::fromValue(db::Decimal(2)));
    settle();
    // The constraint's name in the message shows that the user was told of this very error and not
    // of some other one.
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("TEST_LINE_120"))) << lastMessageText().toStdString();
    EXPECT_FALSE(f->linesLooping()) << "the marker is gone";
    // All twenty must still be at 30, which means that the changes made before the error were
    // undone too.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESLINES where ORDERNUMBER='SO1' and ORDERUNITPRICE = 30"))
                  .toInt(),
              20);
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 20);
    EXPECT_FALSE(f->qryDetailLines_->controlsDisabled()) << "the grid repaints";
    f->qryMasterEntry_->cancel();
    f->close();
    settle();
}

TEST_F(SalesOrderLinesScreenTest, TheCustomProductButtonAsksForTheOptionOfAnItemWithoutAStyle)
{
    // BOLT-M8 has no custom style: the question, "Manually Configure"
    // pressed, the line posted and its bill of material shown for its key.
    QVariantList shownFor;
    // Stands in for the real screen and keeps the arguments it was called with, so the test can
    // see which line the bill was asked for.
    core::RegisterOpenRoutine(QStringLiteral("ShowConfiguredBOM"), [&shownFor](const QVariantList &args) {
        shownFor = args;
        return QVariant();
    });
    TfrmSalesOrders *f = openLines(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    settle();
    db::SqlDataSet &l = *f->qryDetailLines_;
    l.edit();
    // A changed field gives the line something to post before the bill is shown.
    l.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(QStringLiteral("Configured"));
    QString asked, caption;
    // The timer is set before the button is pressed, because the modal question holds up that call
    // until it is answered. If no question appears, both texts stay empty and the checks below
    // fail.
    QTimer::singleShot(50, f, [&] {
        if (auto *q = qobject_cast<core::TfrmTvnQuestion *>(QApplication::activeModalWidget())) {
            asked = q->lblQuestion->text();
            caption = q->windowTitle();
            q->btn_1->click();
        }
    });
    f->Lines->edtCodePropertiesButtonClick(2);
    settle();
    EXPECT_EQ(asked, QStringLiteral("Please select the required Option"));
    EXPECT_EQ(caption, QStringLiteral("Options"));
    EXPECT_FALSE(l.isEditing()) << "the line is posted first";
    // The size is asserted first, as the next line reads element 0.
    ASSERT_EQ(shownFor.size(), 1);
    EXPECT_EQ(shownFor.at(0), l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    // The routine refers to a local variable of this test, so it is replaced by an empty one
    // before that variable goes.
    core::RegisterOpenRoutine(QStringLiteral("ShowConfiguredBOM"), {});
    f->close();
    settle();
}

// A custom product's rules script prices a sales line as it does a job
// line; the answers of the questions it asked are kept with the line.
TEST_F(SalesOrderLinesScreenTest, ACustomProductsRulesScriptPricesTheLineAndIsKept)
{
    // Installed before the form opens and taken out again at the end, so that the host is there
    // when the typed code sets off the item's script.
    core::installScriptHost(&scripting::scriptHost());
    // The item's style 'Rules' goes with a script stored under the same item code. The doubled
    // quotes are SQL's way of writing one quote inside the script's text.
    rows({"insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, SOURCEDBY, CUSTOMSTYLE) "
          "values ('GATE', 'Custom gate', 'EA', 'G125', 'Custom', 'Rules')",
          "insert into CUSTOMPRODUCTS (ITEMCODE, RULESSCRIPT) values ('GATE', "
          "'begin LINEUNITPRICE := 125.5; LINEQTY := 3; CUSTOMPRODUCTDESCRIPTION := ''Gate 3m''; end.')"});
    TfrmSalesOrders *f = openLines(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    QTest::qWait(200);
    settle();
    db::SqlDataSet &l = *f->qryDetailLines_;
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    l.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
    type(editor<ui::TButtonEdit>(f, "edtCode"), QStringLiteral("gate"));
    settle();
    EXPECT_FALSE(l.isEditing()) << "an accepted custom product is posted";
    // All three values come from the script: its description replaces the item's 'Custom gate',
    // and 125.5 and 3 appear with the four decimals of their columns. Nothing was saved by hand;
    // typing the code was enough.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select LINEDESCRIPTION || '|' || STANDARDUNITPRICE || '|' || ORDERQTY "
                                                "from SALESLINES where ORDERNUMBER = 'SO2' and LINECODE = 'GATE'"))
                  .toString(),
              QStringLiteral("Gate 3m|125.5000|3.0000"));
    f->close();
    settle();
    core::installScriptHost(nullptr);
}

// A sales line of an item sold by its features gets its feature rows; the
// saved options are carried into its customer price and the configuration
// builds its unit price, tax and configured bill.
TEST_F(SalesOrderLinesScreenTest, ASalesLinesFeaturesPriceItAndBuildItsBill)
{
    // No form is opened here; the test works on the database alone. The line gets a fixed key,
    // 7001, so that the later statements can name it.
    rows({"insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, SOURCEDBY, CUSTOMSTYLE) "
          "values ('DESK', 'Desk', 'EA', 'G125', 'Custom', 'Features')",
          "insert into BOMFEATURES (ITEMCODE, SEQUENCENUMBER, FEATURENAME) values ('DESK', 10, 'Top')",
          "insert into BOMOPTIONS (ITEMCODE, FEATURENAME, OPTIONNAME, PRICEPER, OPTIONITEMCODE) "
          "values ('DESK', 'Top', 'Oak', 30, 'WDG')",
          "insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, TAXCODE, "
          "CUSTOMERUNITPRICE, DISCOUNTPERCENT) values (7001, 'SO2', 10, 'Item Code', 'DESK', 1, 'T125', 200, 10)"});
    const auto text = [this](const char *sql) { return valueFrom(company, QLatin1String(sql)).toString(); };
    // Inserting the line was enough to create its feature row: DESK has one feature, so there is
    // one row.
    EXPECT_EQ(text("select count(*) from SALESBOMFEATURES where SALESLINESYSUNIQUEID = 7001"), QStringLiteral("1"));
    // Saved for the first time: the option's 30 joins the customer price;
    // saved again at 20, the change of -10. (A row's first write is told
    // by its modification time, a moment after its creation.)
    QTest::qWait(5);
    exec(QStringLiteral("update SALESBOMFEATURES set SELECTEDOPTION = 'Oak', FEATUREUNITPRICE = 30, "
                        "FEATUREEXTENDEDPRICE = 30 where SALESLINESYSUNIQUEID = 7001"));
    EXPECT_EQ(text("select CUSTOMERUNITPRICE from SALESLINES where SYSUNIQUEID = 7001"), QStringLiteral("230.0000"));
    exec(QStringLiteral("update SALESBOMFEATURES set FEATUREEXTENDEDPRICE = 20 where SALESLINESYSUNIQUEID = 7001"));
    // 230 - 10 = 220. Adding the new 20 to the price again would have given 250.
    EXPECT_EQ(text("select CUSTOMERUNITPRICE from SALESLINES where SYSUNIQUEID = 7001"), QStringLiteral("220.0000"));
    // 220 less 10 % = 198, its tax at 12.5 % 24.75; one bill line of the
    // option's code.
    exec(QStringLiteral("execute procedure CREATE_SALESFEATURESBOM(7001)"));
    // The tax column holds more decimals than are of interest here, so it is cast to four: 198 x
    // 0.125 = 24.75.
    EXPECT_EQ(text("select ORDERUNITPRICE || '|' || cast(ORDERUNITTAX as numeric(18,4)) from SALESLINES "
                   "where SYSUNIQUEID = 7001"),
              QStringLiteral("198.0000|24.7500"));
    // The bill names WDG, the item code behind the option Oak, and not the option's own name.
    EXPECT_EQ(text("select LINECODE || '|' || PERQTY from SALESBOMLINES where SALESLINESYSUNIQUEID = 7001"),
              QStringLiteral("WDG|1.0000"));
    // The line gone, its features go with it.
    exec(QStringLiteral("delete from SALESLINES where SYSUNIQUEID = 7001"));
    EXPECT_EQ(text("select count(*) from SALESBOMFEATURES where SALESLINESYSUNIQUEID = 7001"), QStringLiteral("0"));
}

// "Qty Break Pricing" of a bolt line: shown for a code with breaks at the
// order's level; the dialog prices one unit for the customer (36 at
// RETAIL) and each break off it: 10 and over less 5 %, 34.20.
TEST_F(SalesOrderLinesScreenTest, TheQtyBreakButtonShowsTheBreaksOfTheLinesCode)
{
    exec(QStringLiteral("update ITEMSELLPRICES set BREAK1QTY = 10, BREAK1PERCENT = 5 "
                        "where ITEMCODE = 'BOLT-M8' and PRICELEVEL = 'RETAIL'"));
    refreshReads();
    TfrmSalesOrders *f = openLines(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    QTest::qWait(200);
    settle();
    auto *button = editor<QPushButton>(f, "mnuQtyBreakPricing");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisibleTo(f));
    QString seen;
    // Queued before the click, so that it runs once the dialog is up and has its own event loop.
    // Without a dialog the text stays empty and the comparison fails.
    QTimer::singleShot(0, [&seen] {
        documents::TfrmQtyBreakDisplay *d = documents::frmQtyBreakDisplay();
        if (!d)
            return;
        // Breaks are counted from 0 in the controls and from 1 in unitPriceOf, so breaks[0] and
        // unitPriceOf(1) are the same break. Its price is 36 x 0.95 = 34.20, which normalized()
        // shortens to 34.2. The second break has no quantity and must be hidden.
        seen = QStringList{d->edtCustomer->text(), d->edtPriceLevel->text(), d->edtCode->text(),
                           d->breaks[0].qty->text(), d->breaks[0].value->text(),
                           d->unitPriceOf(1) ? d->unitPriceOf(1)->normalized().toString() : QString(),
                           d->breaks[1].qty->isVisibleTo(d) ? QStringLiteral("break 2") : QStringLiteral("one break")}
                   .join(QLatin1Char('|'));
        d->btnClose->click();
    });
    button->click();
    settle();
    EXPECT_EQ(seen, QStringLiteral("Harbour Marine|RETAIL|BOLT-M8|10|5|34.2|one break"));
    f->close();
    settle();
}

} // namespace
