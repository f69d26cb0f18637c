// The configured bill of a made-to-order line: made and rolled up by the
// database when the line is written, priced by its driver, its lines
// brought to the header's markup in one go, and its price pushed onto the
// order line; the screen typed into as a user does, rows read back.
#include "../documents/documentstest.h"

#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "production/configuredbomrules.h"
#include "production/frmsalesbom.h"
#include "sales/frmsalesorders.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using production::TConfiguredLinePrice;
using production::TfrmSalesBOM;
using production::TPriceDriver;

// Reads the literal as UTF-8, so text beyond plain ASCII would come through whole. The codes
// elsewhere in these tests go through QLatin1String, which suits plain ASCII only.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The tests share one small bill. CUSTOM1 takes 2 SUBKIT, 1.5 hours of FIT and 1 DESC, all in step
// BUILD, and SUBKIT takes 3 PART. A test puts CUSTOM1 on an order line, lets the database copy
// that bill to the line, and then follows the copy by the line's SYSUNIQUEID, both on the screen
// and in the tables. The costs and the 50 % markup of group HW set below are the base of the
// amounts expected later, so changing one of them moves figures in several tests.
class ConfiguredBomTest : public documentstest::DocumentsTest {
protected:
    // The base fixture is set up first and torn down last, so the rows here are written, and the
    // screens closed, while it is in place.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterConfiguredBOMScreen();
        // The driver is held outside the fixture and is handed out by reference. It is put back to
        // Cost here so that a test does not start from the driver another one ended with.
        production::configuredPriceDriver() = TPriceDriver::Cost;
        // Costs by standard cost; PART's group carries a markup of 50, the
        // rest none, and the rules give no default.
        rows({s("update ASSEMBLYRULES set PLANNEDITEMCOSTMETHOD='Standard', PLANNEDDESCRIPTORCOSTMETHOD='Standard', "
                "DEFAULTMARKUPFORCONFIGUREDBOM=null"),
              s("update JOBRULES set PLANNEDITEMCOSTMETHOD='Standard', PLANNEDDESCRIPTORCOSTMETHOD='Standard', "
                "PLANNEDLABOURCOSTMETHOD='Standard'"),
              s("insert into BOMMARKUPS (ANALYSISGROUP, MARKUPPERCENTAGE) values ('HW', 50)"),
              s("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STANDARDCOST, ANALYSISGROUP) "
                "values ('PART', 'Part', 'EA', 6, 'HW')"),
              s("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STANDARDCOST) values ('PLAIN', 'Plain', 'EA', 75)"),
              s("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STANDARDCOST, SOURCEDBY) "
                "values ('SUBKIT', 'Sub kit', 'EA', 20, 'Assembly')"),
              s("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SOURCEDBY, CUSTOMSTYLE, LEADTIME) "
                "values ('CUSTOM1', 'Made to order', 'EA', 'Custom', 'Manual', 7)"),
              s("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, STANDARDCOST, "
                "ANALYSISGROUP) values ('DESC', 'Paint', 'EA', 10, 'HW')"),
              s("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STANDARDCOST) "
                "values ('FIT', 'Fitting', 'HOURS', 30)"),
              s("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY) "
                "values ('SUBKIT', 'STD', 'SUBKIT', 'Current', 1)"),
              s("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY, "
                "ASSEMBLYLEADTIME) values ('CUSTOM1', 'STD', 'CUSTOM1', 'Current', 1, 5)"),
              s("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('CUSTOM1', 'BUILD', 10)"),
              s("insert into BOMRESOURCES (ITEMCODE, STEPNAME, STEPSEQUENCE, RESOURCETYPE, RESOURCENAME) "
                "values ('CUSTOM1', 'BUILD', 10, 'Employee', 'Fitter')"),
              s("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, PERBATCHQTY, STEPNAME, "
                "STEPSEQUENCE) values ('SUBKIT', 10, 'Item Code', 'PART', 'EA', 3, null, 0)"),
              s("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, PERBATCHQTY, STEPNAME, "
                "STEPSEQUENCE) values ('CUSTOM1', 10, 'Item Code', 'SUBKIT', 'EA', 2, 'BUILD', 10)"),
              s("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, PERBATCHQTY, STEPNAME, "
                "STEPSEQUENCE) values ('CUSTOM1', 20, 'Labour Code', 'FIT', 'HOURS', 1.5, 'BUILD', 10)"),
              s("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, PERBATCHQTY, STEPNAME, "
                "STEPSEQUENCE) values ('CUSTOM1', 30, 'Descriptor Code', 'DESC', 'EA', 1, 'BUILD', 10)"),
              s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('J1', 'Open')")});
    }

    // Closes the screens a test left open, then destroys them before the base fixture goes.
    void TearDown() override
    {
        // This has to come first. A test may have installed an answerer that captures its own
        // local variables by reference, as the header markup test does with its list of questions,
        // and those variables are gone by now. A question raised by closing a screen must not
        // reach it. With No as the standing answer, closing does not wait for anybody either.
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ui::TScreenForm *>(w) && w->isVisible())
                w->close();
        // A closed form that deletes itself does so through a posted event. Sending those events
        // now destroys the forms here, not at some later turn of the event loop when the base
        // fixture is already gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentsTest::TearDown();
    }

    // Puts one item line on job J1 and gives back its SYSUNIQUEID, the value the copied bill's
    // tables hold as JOBLINESYSUNIQUEID. The insert does not name the key, so it is read back by
    // order and line number. Two lines in one test therefore need different numbers: the first
    // test puts PLAIN on 5 and leaves 10 to CUSTOM1.
    qint64 jobLine(const char *code, int lineNo = 10)
    {
        exec(s("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKSEQUENCE, CODETYPE, LINECODE, ORDERQTY, "
               "TOTALISSUEDQTY) values ('J1', :L, 10, 'Item Code', :C, 1, 0)"),
             {{s("L"), lineNo}, {s("C"), QLatin1String(code)}});
        refreshReads();
        return committed(s("select SYSUNIQUEID from JOBLINES where ORDERNUMBER='J1' and LINENUMBER=:L"), {{s("L"), lineNo}})
            .toLongLong();
    }

    // Turns the rows of a query into one text to compare in a single check. The query must name
    // its only column X and take the line's key as :K. LIST skips nulls, and joining a null with
    // || gives null, so a nullable column needs coalesce or its whole row silently drops out. The
    // order of the rows is the one the inner query asks for.
    QString joined(const QString &sql, qint64 key) const
    {
        return committed(s("select list(X, ', ') from (") + sql + s(")"), {{s("K"), key}}).toString();
    }

    // Keeps the scale in the text, so a check can tell 75.0000 from 75.
    static QString text(const db::Decimal &d) { return d.toString(); }

    // Opens the bill of the order line with this key and returns the visible form, or nullptr when
    // no form came up, which is the expected outcome for a line without a bill. The key passes
    // through a double, which holds whole numbers exactly up to 2^53.
    TfrmSalesBOM *open(qint64 key)
    {
        production::ShowConfiguredBOM(double(key));
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmSalesBOM *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // Types as a user does: the old text is selected so that the keys replace it, and Tab leaves
    // the field, after which the tests find the value and what follows from it in the dataset. A
    // missing edit ends only this helper, not the test that called it, so the later checks of that
    // test fail as well.
    void type(QWidget *f, const char *name, const QString &value)
    {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        settle(2);
        edit->selectAll();
        QTest::keyClicks(edit, value);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle(2);
    }
};

// The bill as the database copies it: the sub-assembly's lines under its
// own code, every line priced from its cost and its group's markup, the
// master's sums over the configured item's own lines, the breaks priced
// from the unit rolled-up cost.
TEST_F(ConfiguredBomTest, AMadeToOrderLineGetsItsBillPricedAndRolledUp)
{
    // PLAIN has neither a SOURCEDBY value nor a bill in BOMMASTER, so writing its line must make
    // no job bill.
    const qint64 plain = jobLine("PLAIN", 5);
    EXPECT_EQ(committed(s("select count(*) from JOBBOMMASTER where JOBLINESYSUNIQUEID=:K"), {{s("K"), plain}}).toInt(), 0);

    // Markup is a share of the cost and margin a share of the price. DESC costs 10 and sells at
    // 15, so the 5 between them is a markup of 50.00 and a margin of 33.33. PART goes from 6 to 9
    // with the same two percentages.
    const qint64 key = jobLine("CUSTOM1");
    // 2 x SUBKIT at 20 (no markup), 1.5 h of FIT at 30, 1 x DESC at 10 +50 %,
    // and under SUBKIT 3 x PART at 6 +50 %.
    EXPECT_EQ(joined(s("select ITEMCODE || '|' || LINECODE || '|' || PERQTY || '|' || LINEUNITCOST || '|' || "
                       "LINEUNITMARKUP || '|' || LINEUNITPRICE || '|' || coalesce(LINEUNITMARGIN, '-') || '|' || "
                       "LINEEXTENDEDCOST || '|' || LINEEXTENDEDPRICE as X from JOBBOMLINES where JOBLINESYSUNIQUEID=:K "
                       "order by ITEMCODE, LINENUMBER"),
                     key),
              s("CUSTOM1|SUBKIT|2.0000|20.0000|0.00|20.0000|0.00|40.0000|40.0000, "
                "CUSTOM1|FIT|1.5000|30.0000|0.00|30.0000|0.00|45.0000|45.0000, "
                "CUSTOM1|DESC|1.0000|10.0000|50.00|15.0000|33.33|10.0000|15.0000, "
                "SUBKIT|PART|3.0000|6.0000|50.00|9.0000|33.33|18.0000|27.0000"));
    const QString masterSql = s("select BOMITEMCOST || '|' || BOMDESCRIPTORCOST || '|' || BOMLABOURCOST || '|' || "
                                "BOMROLLEDUPCOST || '|' || BOMROLLEDUPUNITCOST || '|' || PLANNEDHOURS || '|' || "
                                "PLANNEDUNITPRICE as X from JOBBOMMASTER where JOBLINESYSUNIQUEID=:K");
    // Items 2 x 20 = 40, descriptor 10 and labour 1.5 x 30 = 45 make 95, and the price is 40 + 45
    // + 15 = 100. PART's 18.0000 is in none of these sums, because its line stands under SUBKIT
    // and not under the configured item.
    EXPECT_EQ(joined(masterSql, key), s("40.0000|10.0000|45.0000|95.0000|95.0000|1.5000|100.0000"));
    // The steps and resources are copied under the configured item's code too, with the names and
    // the sequence the master bill gives them.
    EXPECT_EQ(joined(s("select ITEMCODE || '|' || STEPNAME || '|' || STEPSEQUENCE as X from JOBBOMSTEPS "
                       "where JOBLINESYSUNIQUEID=:K union all select ITEMCODE || '|' || RESOURCENAME from JOBBOMRESOURCES "
                       "where JOBLINESYSUNIQUEID=:K"),
                     key),
              s("CUSTOM1|BUILD|10, CUSTOM1|Fitter"));

    // A line's change moves the sums; a removed line takes its share off.
    exec(s("update JOBBOMLINES set PERQTY = 3 where JOBLINESYSUNIQUEID=:K and LINECODE='SUBKIT'"), {{s("K"), key}});
    exec(s("delete from JOBBOMLINES where JOBLINESYSUNIQUEID=:K and LINECODE='FIT'"), {{s("K"), key}});
    // Three SUBKIT make 60, and DESC adds its 10. Without FIT both the labour cost and the planned
    // hours fall to zero. The price is 60 + 15 = 75.
    EXPECT_EQ(joined(masterSql, key), s("60.0000|10.0000|0.0000|70.0000|70.0000|0.0000|75.0000"));

    // Breaks: the header's markup, or the break's own when it overrides.
    exec(s("update JOBBOMMASTER set PLANNEDMARKUPERCENT = 20 where JOBLINESYSUNIQUEID=:K"), {{s("K"), key}});
    exec(s("insert into JOBBOMQTYBREAKS (JOBLINESYSUNIQUEID, ITEMCODE, QTYBREAK, OVERRIDEMARGINS) values (:K, 'CUSTOM1', 5, 0)"),
         {{s("K"), key}});
    // The two tables spell the markup column differently: PLANNEDMARKUPERCENT on the master and
    // PLANNEDMARKUPPERCENT on the breaks. SQL written for one does not fit the other.
    exec(s("insert into JOBBOMQTYBREAKS (JOBLINESYSUNIQUEID, ITEMCODE, QTYBREAK, OVERRIDEMARGINS, PLANNEDMARKUPPERCENT) "
           "values (:K, 'CUSTOM1', 10, 1, 10)"),
         {{s("K"), key}});
    const QString breaksSql = s("select QTYBREAK || '|' || PLANNEDUNITCOST || '|' || PLANNEDUNITPRICE as X from "
                                "JOBBOMQTYBREAKS where JOBLINESYSUNIQUEID=:K order by QTYBREAK");
    // The unit cost is 70. The break at 5 does not override, so it takes the master's 20 % and
    // comes to 84. The break at 10 uses its own 10 % and comes to 77.
    EXPECT_EQ(joined(breaksSql, key), s("5.0000|70.0000|84.0000, 10.0000|70.0000|77.0000"));
    exec(s("update JOBBOMLINES set LINEUNITCOST = 30 where JOBLINESYSUNIQUEID=:K and LINECODE='DESC'"), {{s("K"), key}});
    // DESC at 30 lifts the unit cost to 60 + 30 = 90. Both breaks follow, to 108 and 99, although
    // nothing was written to them here: the change of a line reaches them through the database.
    EXPECT_EQ(joined(breaksSql, key), s("5.0000|90.0000|108.0000, 10.0000|90.0000|99.0000"));

    // The line given another code loses its bill; a deleted line its breaks.
    exec(s("update JOBLINES set LINECODE='PLAIN' where SYSUNIQUEID=:K"), {{s("K"), key}});
    // The three counts are added up, so a result of 0 means that master, lines and breaks are each
    // empty.
    EXPECT_EQ(committed(s("select (select count(*) from JOBBOMMASTER where JOBLINESYSUNIQUEID=:K) + "
                          "(select count(*) from JOBBOMLINES where JOBLINESYSUNIQUEID=:K) + "
                          "(select count(*) from JOBBOMQTYBREAKS where JOBLINESYSUNIQUEID=:K) from RDB$DATABASE"),
                        {{s("K"), key}})
                  .toInt(),
              0);
}

// The price driver's arithmetic, by the cases worked out by hand.
TEST_F(ConfiguredBomTest, TheDriverPricesALine)
{
    // The first four values are the line before the call, with nullopt for a percentage that is
    // null. The members ending in an underscore are the results expected, kept as text because
    // they have decimals.
    struct Case {
        const char *what;
        TPriceDriver driver;
        bool priceEdited;
        int cost, price;
        std::optional<int> markup, margin;
        const char *price_, *markup_, *margin_;
    } cases[] = {
        {"margin 25 on cost 75", TPriceDriver::Margin, false, 75, 0, std::nullopt, 25, "100.0000", "33.33", "25"},
        {"markup 50 on cost 10", TPriceDriver::Markup, false, 10, 0, 50, std::nullopt, "15", "50", "33.33"},
        {"cost 0 keeps the margin", TPriceDriver::Cost, false, 0, 40, 25, 12, "0", "25", "12"},
        {"a margin of 100 keeps the price", TPriceDriver::Margin, false, 50, 80, std::nullopt, 100, "80", "60", "100"},
        {"the price edited", TPriceDriver::Cost, true, 80, 100, 10, 5, "100", "25", "20"},
    };
    // Margin 25 on cost 75 gives 75 / 0.75 = 100 and a markup of 25 / 75 = 33.33. Markup 50 on
    // cost 10 gives 15. At cost 0 the price becomes 0 and the two percentages stay, since neither
    // can be worked out. A margin of 100 would divide by zero, so the price of 80 stays and only
    // the markup is taken from it: 30 / 50 = 60. An edited price of 100 on cost 80 wins over the
    // old percentages and gives 25 and 20.
    for (const Case &c : cases) {
        TConfiguredLinePrice p{db::Decimal(c.cost), db::Decimal(c.price),
                               c.markup ? std::optional<db::Decimal>(db::Decimal(*c.markup)) : std::nullopt,
                               c.margin ? std::optional<db::Decimal>(db::Decimal(*c.margin)) : std::nullopt};
        production::RecomputeLinePrice(p, c.driver, c.priceEdited);
        // The expected text is parsed first, so amounts are compared and not the way they are
        // written.
        EXPECT_EQ(p.Price, db::Decimal::parse(QLatin1String(c.price_))) << c.what;
        // Both percentages must be set afterwards, even where the case started with one missing.
        // The check stops the test because the next lines read the optionals, which must not be
        // done on an empty one.
        ASSERT_TRUE(p.Markup && p.Margin) << c.what;
        EXPECT_EQ(*p.Markup, db::Decimal::parse(QLatin1String(c.markup_))) << c.what;
        EXPECT_EQ(*p.Margin, db::Decimal::parse(QLatin1String(c.margin_))) << c.what;
    }
    // Editing the price does not change the driver, so Margin stays Margin. On the header the
    // markup wins when both percentages were changed, and the margin drives only when it alone was
    // changed.
    EXPECT_EQ(production::DriverAfterEdit(s("LINEUNITPRICE"), TPriceDriver::Margin), TPriceDriver::Margin);
    EXPECT_EQ(production::HeaderUpdateDriver(true, true), TPriceDriver::Markup);
    EXPECT_EQ(production::HeaderUpdateDriver(false, true), TPriceDriver::Margin);
}

// The line exists but has no JOBBOMMASTER row, so the user gets a warning and no form. The
// messages are cleared just before opening, which ties the text that is read to this attempt.
TEST_F(ConfiguredBomTest, AJobLineWithoutABillWarnsAndOpensNothing)
{
    const qint64 key = jobLine("PLAIN");
    ui::clearShownMessages();
    EXPECT_EQ(open(key), nullptr);
    EXPECT_EQ(lastMessageText(), s("No Job BOM Record exists, you may have changed Item to Manual after line was added, "
                                   "please re-add Job Line"));
}

// A line typed on the Lines page: its code brings cost, markup (none for
// its group, no default: 0), price = cost and margin 0; a margin of 25
// typed on cost 75 makes the price 100 and the markup 33.33.
TEST_F(ConfiguredBomTest, ALineTypedIsPricedByItsDriver)
{
    const qint64 key = jobLine("CUSTOM1");
    TfrmSalesBOM *f = open(key);
    ASSERT_NE(f, nullptr);
    // One form serves both kinds of order, and its labels follow the line it was opened for. The
    // wording for a sales line is checked in the test of the order's rate.
    EXPECT_FALSE(f->forSales());
    EXPECT_EQ(f->lblLinePrice->text(), s("Job Line Unit Sell Price"));
    EXPECT_EQ(f->btnUpdateLinePrice->text(), s("Update Job Line Price"));
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    EXPECT_EQ(f->gbLines->title(), s("Item Code: CUSTOM1"));
    f->acAdd->trigger();
    settle();
    db::SqlDataSet *lines = f->lines();
    ASSERT_TRUE(lines->isEditing());
    // The last line of the configured item is 30, and a new one goes ten further on. It lands in
    // BUILD, the only step the bill has.
    EXPECT_EQ(lines->fieldByName(s("LINENUMBER")).asInt(), 40);
    EXPECT_EQ(lines->fieldByName(s("STEPNAME")).asString(), s("BUILD"));
    type(f, "edtLineCode", s("NOPE"));
    ui::clearShownMessages();
    // The unknown code is refused at Save and the line stays in edit, so the next code is typed
    // into the same new line.
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), s("Sorry - This Item Code does not exist"));
    ASSERT_TRUE(lines->isEditing());
    type(f, "edtLineCode", s("PLAIN"));
    EXPECT_EQ(text(production::DecimalOfValue(lines->fieldByName(s("LINEUNITCOST")).value())), s("75.0000"));
    // Markup, price and margin are compared as decimals, where only the amount counts. The cost
    // above is compared as text and so checks its four decimals as well.
    EXPECT_EQ(production::DecimalOfValue(lines->fieldByName(s("LINEUNITMARKUP")).value()), db::Decimal(0));
    EXPECT_EQ(production::DecimalOfValue(lines->fieldByName(s("LINEUNITPRICE")).value()), db::Decimal(75));
    EXPECT_EQ(production::DecimalOfValue(lines->fieldByName(s("LINEUNITMARGIN")).value()), db::Decimal(0));
    type(f, "edtLineUnitMargin", s("25"));
    f->acSave->trigger();
    settle();
    // The extended price equals the unit price, so the new line came with a quantity of 1. The
    // master's price then goes from 100 to 200.
    EXPECT_EQ(joined(s("select LINEUNITCOST || '|' || LINEUNITPRICE || '|' || LINEUNITMARKUP || '|' || LINEUNITMARGIN || "
                       "'|' || LINEEXTENDEDPRICE as X from JOBBOMLINES where JOBLINESYSUNIQUEID=:K and LINECODE='PLAIN'"),
                     key),
              s("75.0000|100.0000|33.33|25.00|100.0000"));
    EXPECT_EQ(committed(s("select PLANNEDUNITPRICE from JOBBOMMASTER where JOBLINESYSUNIQUEID=:K"), {{s("K"), key}})
                  .toString(),
              s("200.0000"));
    // The tree: the bill's lines, the sub-assembly's below it.
    f->pcMaster->setCurrentWidget(f->tsBOMTree);
    settle();
    ASSERT_EQ(f->tvBOMTree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = f->tvBOMTree->topLevelItem(0);
    EXPECT_EQ(root->text(0), s("CUSTOM1"));
    // SUBKIT, FIT, DESC and the new PLAIN are the four children. PART is not among them but one
    // level down, and the number in brackets at the start of a caption is that level.
    ASSERT_EQ(root->childCount(), 4);
    EXPECT_TRUE(root->child(0)->text(0).startsWith(s("[1]  SUBKIT")));
    ASSERT_EQ(root->child(0)->childCount(), 1);
    EXPECT_TRUE(root->child(0)->child(0)->text(0).startsWith(s("[2]  PART")));
}

// Markup and margin both changed on the header, Yes: the markup goes to
// every line, its price from its cost, in one run.
TEST_F(ConfiguredBomTest, TheHeadersNewMarkupReachesEveryLine)
{
    const qint64 key = jobLine("CUSTOM1");
    TfrmSalesBOM *f = open(key);
    ASSERT_NE(f, nullptr);
    QStringList asked;
    // Notes the question before answering, so the test can check that it was asked. The list is a
    // local variable captured by reference, so this answerer must not be used after the test body
    // ends; TearDown replaces it before it closes the screen.
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrYes);
    });
    type(f, "edtPlannedMarkup", s("40"));
    type(f, "edtPlannedMargin", s("10"));
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(asked.contains(s("Do you wish to update lines for new Markup / Margin?"))) << asked.join(s("|")).toStdString();
    // The 40 typed as markup is used and the 10 typed as margin is not. DESC goes from 10 to 14,
    // and its margin is 4 / 14 = 28.57, the same for the other lines because they share the
    // markup. PART is repriced too, though it belongs to SUBKIT.
    EXPECT_EQ(joined(s("select LINECODE || '|' || LINEUNITMARKUP || '|' || LINEUNITPRICE || '|' || LINEUNITMARGIN as X "
                       "from JOBBOMLINES where JOBLINESYSUNIQUEID=:K order by ITEMCODE, LINENUMBER"),
                     key),
              s("SUBKIT|40.00|28.0000|28.57, FIT|40.00|42.0000|28.57, DESC|40.00|14.0000|28.57, PART|40.00|8.4000|28.57"));
    // 2 x 28 + 1.5 x 42 + 14
    EXPECT_EQ(committed(s("select PLANNEDUNITPRICE from JOBBOMMASTER where JOBLINESYSUNIQUEID=:K"), {{s("K"), key}})
                  .toString(),
              s("133.0000"));
}

// The last line refused leaves every line as it was: the update is one
// unit of work.
TEST_F(ConfiguredBomTest, TheHeaderUpdateIsAllOrNothing)
{
    const qint64 key = jobLine("CUSTOM1");
    // The trigger refuses DESC only at the new markup. SUBKIT and FIT come before it, so an update
    // that kept each line as it went would leave those two changed, which the check of the lines
    // would show.
    rows({s("create exception TEST_REFUSED 'refused'"),
          s("create trigger TEST_REFUSE_LAST for JOBBOMLINES before update as begin "
            "if (new.LINECODE = 'DESC' and new.LINEUNITMARKUP = 40) then exception TEST_REFUSED; end")});
    TfrmSalesBOM *f = open(key);
    ASSERT_NE(f, nullptr);
    // Yes goes to the question about updating the lines, and OK to anything else, such as the
    // message about the refusal.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return r.text.startsWith(s("Do you wish")) ? int(ui::mrYes) : int(ui::mrOk); });
    type(f, "edtPlannedMarkup", s("40"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(joined(s("select LINECODE || '|' || LINEUNITMARKUP || '|' || LINEUNITPRICE as X from JOBBOMLINES "
                       "where JOBLINESYSUNIQUEID=:K order by ITEMCODE, LINENUMBER"),
                     key),
              s("SUBKIT|0.00|20.0000, FIT|0.00|30.0000, DESC|50.00|15.0000, PART|50.00|9.0000"));
    // The header keeps the 40.00 typed on it. Saving the header is not part of the unit of work
    // that is undone; only the update of the lines is.
    EXPECT_EQ(committed(s("select PLANNEDMARKUPERCENT from JOBBOMMASTER where JOBLINESYSUNIQUEID=:K"), {{s("K"), key}})
                  .toString(),
              s("40.00"));
}

// A sales order in another currency at rate 0.62: the bill's estimated
// price of 100 becomes the line's price of 62.00, the price overridden.
TEST_F(ConfiguredBomTest, TheSalesLinePriceFollowsTheOrdersRate)
{
    rows({s("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CURRENCYCODE, EXCHANGERATE) values ('SO7', 'Open', "
            "'AUD', 0.62)"),
          s("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, ORDERUNITPRICE, PRICEOVERRIDE) "
            "values ('SO7', 10, 'Item Code', 'CUSTOM1', 1, 0, 0)")});
    // The key is that of a sales line here. Its bill lives in SALESBOMMASTER under
    // SALESLINESYSUNIQUEID, and the same opening call as for a job line finds it from the key
    // alone.
    const qint64 key = committed(s("select SYSUNIQUEID from SALESLINES where ORDERNUMBER='SO7'")).toLongLong();
    EXPECT_EQ(committed(s("select PLANNEDUNITPRICE from SALESBOMMASTER where SALESLINESYSUNIQUEID=:K"), {{s("K"), key}})
                  .toString(),
              s("100.0000"));
    refreshReads();
    sales::ShowSalesOrder(s("SO7"));
    settle();
    TfrmSalesBOM *f = open(key);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->forSales());
    EXPECT_EQ(f->btnUpdateLinePrice->text(), s("Update Sales Line Price"));
    f->btnUpdateLinePrice->click();
    settle();
    // 100 x 0.62 = 62. PRICEOVERRIDE goes from 0 to 1 together with the price.
    EXPECT_EQ(committed(s("select ORDERUNITPRICE || '|' || PRICEOVERRIDE from SALESLINES where SYSUNIQUEID=:K"),
                        {{s("K"), key}})
                  .toString(),
              s("62.0000|1"));
}

// A step of the bill: numbered after the line's last, refused without a
// name, its description from the step names.
TEST_F(ConfiguredBomTest, AStepNeedsAName)
{
    rows({s("update ASSEMBLYRULES set STEPSUSED=1"),
          s("insert into STEPNAMES (STEPNAME, STEPDESCRIPTION) values ('PAINT', 'Paint it')")});
    const qint64 key = jobLine("CUSTOM1");
    TfrmSalesBOM *f = open(key);
    ASSERT_NE(f, nullptr);
    f->pcDetail->setCurrentWidget(f->tsRoutingSteps);
    settle();
    // Add and Save act on the dataset of the page in front. With the routing steps shown they must
    // work on the steps, or the new record below would become a bill line.
    EXPECT_EQ(f->actionDataSet(), f->steps());
    f->acAdd->trigger();
    settle();
    db::SqlDataSet *steps = f->steps();
    ASSERT_TRUE(steps->isEditing());
    // BUILD has 10, so the next step gets 20.
    EXPECT_EQ(steps->fieldByName(s("STEPSEQUENCE")).asInt(), 20);
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), s("Please enter a Step Name"));
    // The refused step is still in edit, so giving it a name and saving again is enough. Its
    // description is never typed here, yet it is stored with the row.
    steps->fieldByName(s("STEPNAME")).setValue(s("PAINT"));
    f->acSave->trigger();
    settle();
    // BUILD has no description. Without the coalesce its text would be null, and the step would be
    // missing from the joined list.
    EXPECT_EQ(joined(s("select STEPNAME || '|' || STEPSEQUENCE || '|' || coalesce(STEPDESCRIPTION, '') || '|' || ITEMCODE "
                       "as X from JOBBOMSTEPS where JOBLINESYSUNIQUEID=:K order by STEPSEQUENCE"),
                     key),
              s("BUILD|10||CUSTOM1, PAINT|20|Paint it|CUSTOM1"));
}

// The code's button picks from the list of the line's type: an item
// configured by hand is offered among the items, the chosen code brings
// its master's unit and description; a descriptor from the descriptors.
// A line posted before another in step order moves there at once.
TEST_F(ConfiguredBomTest, TheCodeButtonPicksByLineTypeAndPostedLinesKeepTheirOrder)
{
    rows({s("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SOURCEDBY, CUSTOMSTYLE, ITEMSTATUS) "
            "values ('OTHERMTO', 'Another made to order', 'SET', 'Custom', 'Manual', 'Active')"),
          s("update DESCRIPTORMASTER set DESCRIPTORUSE='General Purpose', DESCRIPTORSTATUS='Active' "
            "where DESCRIPTORCODE='DESC'")});
    const qint64 key = jobLine("CUSTOM1");
    TfrmSalesBOM *f = open(key);
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    auto *code = f->findChild<ui::TButtonEdit *>(s("edtLineCode"));
    ASSERT_NE(code, nullptr);
    db::SqlDataSet *lines = f->lines();
    struct Case {
        const char *type, *pick, *title, *unit, *description;
    } cases[] = {
        {"Item Code", "OTHERMTO", "Select an Item Code", "SET", "Another made to order"},
        {"Descriptor Code", "DESC", "Select a Descriptor Code", "EA", "Paint"},
    };
    // Both rounds work on the same bill, so the lines they add are numbered 40 and then 50, which
    // the query after the loop relies on.
    for (const Case &c : cases) {
        f->acAdd->trigger();
        settle();
        ASSERT_TRUE(lines->isEditing()) << c.type;
        lines->fieldByName(s("CODETYPE")).setValue(QLatin1String(c.type));
        // The row to pick is arranged before the button is clicked, because the click is what
        // brings up the list.
        pickRowHolding(QLatin1String(c.pick));
        code->clickButton(0);
        settle();
        EXPECT_EQ(pickedListTitle, QLatin1String(c.title)) << c.type;
        EXPECT_EQ(lines->fieldByName(s("LINECODE")).asString(), QLatin1String(c.pick)) << c.type;
        EXPECT_EQ(lines->fieldByName(s("LINEUNIT")).asString(), QLatin1String(c.unit)) << c.type;
        EXPECT_EQ(lines->fieldByName(s("LINEDESCRIPTION")).asString(), QLatin1String(c.description)) << c.type;
        f->acSave->trigger();
        settle();
        EXPECT_FALSE(lines->isEditing()) << c.type << lastMessageText().toStdString();
    }
    EXPECT_EQ(joined(s("select LINENUMBER || ':' || CODETYPE || ':' || LINECODE || ':' || LINEUNIT as X from JOBBOMLINES "
                       "where JOBLINESYSUNIQUEID=:K and LINENUMBER > 30 order by LINENUMBER"),
                     key),
              s("40:Item Code:OTHERMTO:SET, 50:Descriptor Code:DESC:EA"));
    // Renumbered to 5, the last line comes first among the configured
    // item's lines (after the sub-assembly's line of step 0) and stays the
    // current one.
    lines->last();
    lines->edit();
    lines->fieldByName(s("LINENUMBER")).setValue(5);
    f->acSave->trigger();
    settle();
    QStringList order;
    // Reads the rows by index, which leaves the current record where it is. The two checks that
    // follow need it to be still the renumbered line.
    for (int r = 0; r < lines->recordCount(); ++r)
        order << lines->valueAt(r, s("LINENUMBER")).toString();
    // The first 10 is PART's line under SUBKIT. The 5 is the line that was 50, and CUSTOM1's own
    // 10, 20, 30 and 40 follow.
    EXPECT_EQ(order.join(s(",")), s("10,5,10,20,30,40"));
    EXPECT_EQ(lines->fieldByName(s("LINENUMBER")).asInt(), 5);
    EXPECT_EQ(lines->fieldByName(s("LINECODE")).asString(), s("DESC"));
}

// Items dropped from the drag list become item lines of the bill, after a
// new line left without its code gives way.
TEST_F(ConfiguredBomTest, ItemsDroppedFromTheDragListBecomeLines)
{
    const qint64 key = jobLine("CUSTOM1");
    TfrmSalesBOM *f = open(key);
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    documentstest::DragListOfItems drag(s("select SYSUNIQUEID, ITEMCODE from ITEMMASTER where ITEMCODE in ('PART', 'PLAIN') "
                                          "order by ITEMCODE"),
                                        2);
    // Starts a line and leaves it without a code, so that the drop meets a dataset in Insert. The
    // unfinished line must give way without using up a number: the dropped items take 40 and 50.
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->lines()->state(), db::DataSetState::Insert);
    f->DBEntryViewDragDrop(drag.list);
    settle();
    EXPECT_EQ(f->lines()->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // PART at 6 with its group's 50 %, PLAIN at 75 with none.
    EXPECT_EQ(joined(s("select LINENUMBER || ':' || CODETYPE || ':' || LINECODE || ':' || PERQTY || ':' || LINEUNITPRICE "
                       "as X from JOBBOMLINES where JOBLINESYSUNIQUEID=:K and LINENUMBER > 30 order by LINENUMBER"),
                     key),
              s("40:Item Code:PART:1.0000:9.0000, 50:Item Code:PLAIN:1.0000:75.0000"));
}

} // namespace
