// The assembly order screen and the bills of material driven as a user
// drives them: numbering, the list's status filter and opening on a
// number, re-opening the lines of a closed order, the main product output,
// printing, deleting; a bill's batch size, its lines' codes, the tree and
// the guard that keeps a bill from containing itself. The database's rules
// are tables of cases.
#include "../documents/documentstest.h"

#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "documents/batchlines.h"
#include "common/hierarchytree.h"
#include "documents/numbering.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"
#include "production/assemblycreation.h"
#include "production/assemblyorderrules.h"
#include "production/assemblyrouting.h"
#include "production/frmnewassemblyorder.h"
#include "documents/bomversions.h"
#include "core/messagedialog.h"
#include "production/bomrules.h"
#include "production/frmassemblyorders.h"
#include "production/frmbillsofmaterial.h"
#include "production/productionservices.h"
#include "production/productionsettings.h"
#include "platform/os/printers.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"
#include "support/testdb.h"
#include "../common/lookuptest.h"
#include "common/frmqrylookup.h"
#include "platform/ui/dbgrid.h"
#include "production/assemblylines.h"
#include "production/bomcreation.h"
#include "production/frmnewbom.h"
#include "production/assemblylinespage.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace {

using production::TfrmAssemblyOrders;
using production::TfrmBillsofMaterial;

// The tests start from three orders for 10 WIDGET, one Open, one Planned and one Closed, and from
// four items without bills. The helpers write rows straight into the database and then call
// refreshReads(), while the screens are opened through the same functions the program uses.
// Results are mostly read back from the tables, so a check shows what was stored and not only what
// the form displays.
class ProductionTest : public documentstest::DocumentsTest {
protected:
    // Fixes the numbering rules, the sequence and the items that the tests count on.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterProductionScreens();
        // This state is held outside the fixture and keeps, among other things, the last answers
        // given for a new order. It is emptied here and again in TearDown, so that nothing is
        // carried from one test to the next.
        production::assemblyOrderState() = {};
        rows({QStringLiteral("update ASSEMBLYRULES set ORDERNUMBERING='Automatic', ORDERNUMBERPREFIX='AO', "
                             "ALLOWPRINTINGFORPLANNED=0"),
              QStringLiteral("alter sequence ASSEMBLYORDERNO restart with 500"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('WIDGET', 'Widget', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('SUB', 'Sub frame', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('PART', 'Part', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8', 'Bolt M8', 'EA')")});
        // AO501 is taken on purpose: it is among the first numbers the sequence gives, so
        // automatic numbering has to step over it and go on to AO502.
        order("AO501", "Open", 0);
        order("AO300", "Planned", 0);
        order("AO400", "Closed", 5);
    }

    // Undoes what a test changed outside the fixture, then closes its screens and destroys them
    // before the base fixture goes.
    void TearDown() override
    {
        // Replaces an answerer that may hold references to local variables of a finished test,
        // before anything below can raise a question.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        production::assemblyOrderState() = {};
        production::productionSettings() = {};
        // recordRuns() puts a function here that captures this fixture object. It has to be gone
        // before the object is.
        coretest::standIns().RunOutputByName = {};
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmAssemblyOrders *>(w) || qobject_cast<TfrmBillsofMaterial *>(w)) {
                // Closing a screen with unsaved changes asks whether to save them. The answer No
                // lets the form close without writing them.
                ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
                w->close();
            }
        // Forms that delete themselves on closing are destroyed now. Otherwise they would outlive
        // the base fixture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentsTest::TearDown();
    }

    // Adds an order for 10 WIDGET, created the given number of days ago. The quantity matters to
    // the tests of the main product, which the database derives from this header.
    void order(const char *number, const char *status, int daysOld)
    {
        exec(QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, "
                            "ORDERQTY, ORDERDATE) values (:N, :S, 'WIDGET', 'Widget', 'EA', 10, current_date)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(status)}});
        // The creation time is set with the table's trigger switched off, so the trigger cannot
        // interfere with the value. It is switched on again at once, because the tests depend on
        // the rules it carries. The cast gives the parameter a type, which the minus sign in front
        // of it does not.
        exec(QStringLiteral("alter trigger ASSEMBLYHEADER_BIU inactive"));
        exec(QStringLiteral("update ASSEMBLYHEADER set SYSDATECREATED = dateadd(day, -cast(:D as integer), "
                            "current_timestamp) where ORDERNUMBER=:N"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("D"), daysOld}});
        exec(QStringLiteral("alter trigger ASSEMBLYHEADER_BIU active"));
        refreshReads();
    }

    // Adds an item line of 4 pieces that belongs to no step. It is tied to its order by the number
    // alone.
    void line(const char *number, int lineNo, const char *code, const char *status = "Open")
    {
        exec(QStringLiteral("insert into ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, ORDERQTY, LINESTATUS) values (:N, :L, 'Item Code', :C, 'Component', 'EA', 4, :S)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("L"), lineNo},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("S"), QLatin1String(status)}});
        refreshReads();
    }

    // Adds one version of an assembly's bill. The key goes into ITEMCODE and is what lines, steps
    // and outputs refer to, while the code in ASSEMBLYCODE is shared by the versions: version V2
    // of WIDGET has the key WIDGET-V2. A batch size other than 1 makes the quantities per batch
    // and per unit differ.
    void bill(const char *assembly, const char *version, const char *key, double batch = 1, const char *status = "Current")
    {
        exec(QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY, "
                            "ITEMDESCRIPTION, ITEMUNIT) values (:A, :V, :K, :S, :B, :A, 'EA')"),
             {{QStringLiteral("A"), QLatin1String(assembly)}, {QStringLiteral("V"), QLatin1String(version)},
              {QStringLiteral("K"), QLatin1String(key)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("B"), batch}});
        refreshReads();
    }

    // Adds a line to the bill with this key. The quantity is the one per batch, and the one per
    // unit is left to the database. The description comes from the item master, so it stays null
    // for a labour or descriptor code that no item has. Step sequence 0 stands for a line without
    // a step.
    void bomLine(const char *key, int lineNo, const char *code, double qty, const char *type = "Item Code")
    {
        exec(QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                            "PERBATCHQTY, STEPSEQUENCE) values (:K, :L, :T, :C, (select ITEMDESCRIPTION from ITEMMASTER "
                            "where ITEMCODE=:C), 'EA', :Q, 0)"),
             {{QStringLiteral("K"), QLatin1String(key)}, {QStringLiteral("L"), lineNo},
              {QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("C"), QLatin1String(code)},
              {QStringLiteral("Q"), qty}});
        refreshReads();
    }

    // Lets the event loop run in rounds with a short wait in each, so queued work and short timers
    // both get their turn. The twelve rounds of the default take at least 120 ms, and a smaller
    // count will do after plain typing.
    static void settle(int rounds = 12)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Returns the first visible window of the type, or nullptr. Hidden ones are passed over, since
    // a closed form stays among the top-level widgets until it is deleted.
    template <class F> static F *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<F *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    // Without a number the screen opens on its list, with one on that order. The window is
    // activated so that focus and key presses reach it. The result is nullptr when nothing came
    // up, so the tests check it before use.
    TfrmAssemblyOrders *openOrders(const QString &number = QString())
    {
        production::ShowAssemblyOrder(number);
        auto *f = shown<TfrmAssemblyOrders>();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // Works as openOrders() does, but takes the code of an assembly and not the key of one of its
    // versions.
    TfrmBillsofMaterial *openBills(const QString &code = QString())
    {
        production::ShowBillsOfMaterial(code);
        auto *f = shown<TfrmBillsofMaterial>();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // Collects one field over the whole dataset, sorted, so the comparison does not depend on how
    // the list is ordered. The walk leaves the dataset at its end; a test that needs a certain row
    // must locate it afterwards.
    static QStringList listed(db::SqlDataSet *list, const char *field = "ORDERNUMBER")
    {
        QStringList values;
        for (list->first(); !list->eof(); list->next())
            values << list->fieldByName(QLatin1String(field)).asString();
        values.sort();
        return values;
    }

    // Gives the single value of a query as text. Decimals keep their scale, which is why the
    // expected values read 7.0000 or 85.00.
    QString value(const QString &sql) const { return db::variantText(committed(sql)); }

    // Gives the result to the one question whose whole text matches, and the default button's
    // answer to the others. A changed wording therefore falls back to the default without an
    // error, so the tests also check that the question was shown.
    void answer(const QString &question, int result)
    {
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    // Replaces the text of the named edit by key presses. No Tab is sent, so the edit keeps the
    // focus; a test that needs the effect of leaving the field has to move the focus itself.
    void type(QWidget *f, const char *name, const QString &text)
    {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle(2);
    }

    // The outputs asked for since recordRuns(), in the order they were asked for.
    QList<core::OutputRunArgs> runs;
    // Takes the place of the routine that runs an output, so printing only notes its arguments
    // here. TearDown takes the function out again, as it captures this object.
    void recordRuns()
    {
        runs.clear();
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &a) { runs << a; };
    }
};

// ------------------------------------------------------------ rules

TEST(AssemblyOrderRules, TextsOfTheScreen)
{
    // The quotation marks are part of the value and must be there when it is handed on as a
    // condition.
    EXPECT_EQ(production::AssemblyScreenParameter(QStringLiteral("AO502")), QStringLiteral("\"SCREENPARAM;AO502\""));
    // A description of 60 characters is cut to 50, while the order number and the item code stay
    // whole.
    EXPECT_EQ(production::AssemblyContainersText(QStringLiteral("AO1"), QStringLiteral("W"), QString(60, QLatin1Char('x'))),
              QStringLiteral("Assembly Order: AO1 Item: W ") + QString(50, QLatin1Char('x')));
    EXPECT_EQ(production::AssemblyLinesCaption(QStringLiteral("AO1"), QStringLiteral("Open")),
              QStringLiteral("Order No: AO1 [Open]"));
    // The question comes only when an order leaves Closed. Going from Closed to Closed is no
    // change, and becoming Closed opens nothing.
    const struct {
        const char *from, *to;
        bool asks;
    } cases[] = {{"Closed", "Open", true}, {"Closed", "Closed", false}, {"Open", "Closed", false}, {"Planned", "Open", false}};
    for (const auto &c : cases)
        EXPECT_EQ(production::ReopensLines(QLatin1String(c.from), QLatin1String(c.to)), c.asks) << c.from << c.to;
    // Without any option the filter names the seven statuses of orders that are not closed. With
    // the second argument set Lost drops out, and with the first set Closed comes in.
    const QString open = production::AssemblyStatusFilter(false, false, QString());
    EXPECT_EQ(open, QStringLiteral("( (ORDERSTATUS='Lost') or (ORDERSTATUS='Quote') or (ORDERSTATUS='Planned') or "
                                   "(ORDERSTATUS='Open') or (ORDERSTATUS='InProgress') or (ORDERSTATUS='Finished') or "
                                   "(ORDERSTATUS='OnHold'))"));
    // The full text was already compared. Looking for the words one at a time makes a failure name
    // the status that is missing.
    for (const char *word : {"Lost", "Quote", "Planned", "Open", "InProgress", "Finished", "OnHold"})
        EXPECT_TRUE(open.contains(QStringLiteral("(ORDERSTATUS='%1')").arg(QLatin1String(word)))) << word;
    EXPECT_FALSE(open.contains(QLatin1String("Closed")));
    EXPECT_FALSE(production::AssemblyStatusFilter(false, true, QString()).contains(QLatin1String("Lost")));
    EXPECT_TRUE(production::AssemblyStatusFilter(true, false, QStringLiteral("0")).contains(QLatin1String("Closed")));
}

// The caption starts with the level in brackets and the code, followed by the other values in
// parentheses. A quantity of 4.0 shows as 4, and a very small one is written out as 0.00001 rather
// than with an exponent. Batch sizes of zero, below zero and null are refused with the same words.
// The colours repeat, so level 10 has the colour of level 0.
TEST(BomRules, TreeCaptionsAndBatchSize)
{
    EXPECT_EQ(common::HierarchyNodeCaption(1, {"LINECODE", "CODETYPE", "LINEDESCRIPTION", "PERBATCHQTY", "LINEUNIT"},
                                              {QStringLiteral("BOLT-M8"), QStringLiteral("Item Code"),
                                               QStringLiteral("Bolt M8"), 4.0, QStringLiteral("EA")},
                                              {}),
              QStringLiteral("[1]  BOLT-M8   ( Item Code )   ( Bolt M8 )   ( 4 )   ( EA )   "));
    EXPECT_EQ(common::HierarchyValueText(0.00001), QStringLiteral("0.00001"));
    EXPECT_EQ(common::HierarchyValueText(0.5), QStringLiteral("0.5"));
    for (const QVariant &bad : {QVariant(0), QVariant(-1), QVariant()})
        EXPECT_EQ(production::BatchSizeRefusal(bad), QStringLiteral("Batch Size must be greater than zero"));
    EXPECT_TRUE(production::BatchSizeRefusal(4).isEmpty());
    EXPECT_EQ(common::BomTreeLevelColour(8), QColor(85, 107, 47));
    EXPECT_EQ(common::BomTreeLevelColour(10), common::BomTreeLevelColour(0));
}

// ------------------------------------------------------------ the database's rules

TEST_F(ProductionTest, ABillNeverContainsItself)
{
    // Builds the chain WIDGET, SUB, PART. The second version of WIDGET is not current and has no
    // lines yet, which lets it take a line further down.
    bill("WIDGET", "STD", "WIDGET");
    bill("WIDGET", "V2", "WIDGET-V2", 1, "Non Current");
    bill("SUB", "STD", "SUB");
    bill("PART", "STD", "PART");
    bomLine("WIDGET", 10, "SUB", 1);
    bomLine("SUB", 10, "PART", 1);
    // Each pair would close a ring. WIDGET in WIDGET does so directly, SUB in PART over one level
    // and WIDGET in PART over two. The lower-case widget shows that the letter case of a code does
    // not get round the rule.
    const struct {
        const char *key, *code;
    } refused[] = {{"WIDGET", "WIDGET"}, {"SUB", "WIDGET"}, {"PART", "WIDGET"}, {"PART", "widget"}, {"PART", "SUB"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.key) + " " + c.code);
        // The rule wants the assembly's code and not the key of the bill, so the code is looked up
        // from the key first.
        EXPECT_TRUE(production::BomLineMakesCycle(value(QStringLiteral("select ASSEMBLYCODE from BOMMASTER where ITEMCODE='%1'")
                                                            .arg(QLatin1String(c.key))),
                                                  QLatin1String(c.code)));
        // The same pair is then written past the program's rule, and the database must refuse it
        // with the same message. ADD_FAILURE is reached only if the insert went through. The count
        // at line number 90 confirms that no row stayed behind.
        try {
            bomLine(c.key, 90, c.code, 1);
            ADD_FAILURE() << "stored";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(production::kBomCycleMessage)));
        }
        EXPECT_EQ(value(QStringLiteral("select count(*) from BOMLINES where LINENUMBER=90")), QStringLiteral("0"));
    }
    // Another version of WIDGET may well hold PART.
    EXPECT_FALSE(production::BomLineMakesCycle(QStringLiteral("WIDGET"), QStringLiteral("PART")));
    // The line is really stored here, so the database agrees with the rule that this is no ring.
    bomLine("WIDGET-V2", 10, "PART", 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMLINES where ITEMCODE='WIDGET-V2'")), QStringLiteral("1"));
    // A descriptor of the same name is no item line.
    EXPECT_FALSE(production::BomLineMakesCycle(QString(), QStringLiteral("WIDGET")));
}

// Two bolts in a batch of 4 are 0.5 per unit, and one by-product in the same batch is 0.25.
// Raising the batch to 8 halves both, although only the master row is written: the database
// carries the new size to the lines and outputs.
TEST_F(ProductionTest, PerUnitQuantitiesFollowTheBatchSize)
{
    bill("WIDGET", "STD", "WIDGET", 4);
    bomLine("WIDGET", 10, "BOLT-M8", 2);
    exec(QStringLiteral("insert into BOMMULTIPLEOUTPUTS (ITEMCODE, OUTPUTCODE, OUTPUTBATCHQTY) values ('WIDGET', 'PART', 1)"));
    const QString perQty = QStringLiteral("select PERQTY from BOMLINES where ITEMCODE='WIDGET'");
    const QString outputQty = QStringLiteral("select OUTPUTQTY from BOMMULTIPLEOUTPUTS");
    EXPECT_DOUBLE_EQ(value(perQty).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(value(outputQty).toDouble(), 0.25);
    exec(QStringLiteral("update BOMMASTER set BATCHQTY=8 where ITEMCODE='WIDGET'"));
    EXPECT_DOUBLE_EQ(value(perQty).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(value(outputQty).toDouble(), 0.125);
    // The per-unit figures divide by the batch size, so zero must not get in even when the write
    // bypasses the screen.
    EXPECT_THROW(exec(QStringLiteral("update BOMMASTER set BATCHQTY=0 where ITEMCODE='WIDGET'")), db::DbError);
}

// No test code writes the main product. It appears with the order header, follows its item and
// quantity, and its share of the cost is what the other outputs leave over.
TEST_F(ProductionTest, TheMainProductFollowsTheOrder)
{
    const QString main = QStringLiteral("select OUTPUTCODE || '|' || OUTPUTQTY || '|' || OUTPUTREMAININGQTY || '|' || "
                                        "OUTPUTCOSTPERCENT from ASSEMBLYOUTPUTS where ORDERNUMBER='AO501' and "
                                        "OUTPUTSTYLE='MainProduct'");
    EXPECT_EQ(value(main), QStringLiteral("WIDGET|10.0000|10.0000|100.00"));
    exec(QStringLiteral("insert into ASSEMBLYOUTPUTS (ORDERNUMBER, OUTPUTCODE, OUTPUTSTYLE, OUTPUTCOSTPERCENT) values "
                        "('AO501', 'PART', 'ByProduct', 15)"));
    exec(QStringLiteral("update ASSEMBLYHEADER set ORDERQTY=12, ITEMCODE='SUB' where ORDERNUMBER='AO501'"));
    // The by-product takes 15 %, which leaves 85.00 for the main product. The count of two rows
    // below shows that the existing main product was changed, not joined by a second one.
    EXPECT_EQ(value(main), QStringLiteral("SUB|12.0000|12.0000|85.00"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from ASSEMBLYOUTPUTS where ORDERNUMBER='AO501'")), QStringLiteral("2"));
}

// Lines and steps belong to one version through its key, but hazards hang on the assembly code
// that the versions share. The first delete therefore takes the rows of WIDGET-V2 and leaves the
// hazard, and the hazard goes when the last version does.
TEST_F(ProductionTest, DeletingABillTakesItsRowsAndTheLastVersionItsHazards)
{
    bill("WIDGET", "STD", "WIDGET");
    bill("WIDGET", "V2", "WIDGET-V2", 1, "Non Current");
    bomLine("WIDGET", 10, "BOLT-M8", 1);
    bomLine("WIDGET-V2", 10, "BOLT-M8", 1);
    rows({QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('WIDGET-V2', 'ASSEMBLE', 10)"),
          QStringLiteral("insert into BOMHAZARDS (ASSEMBLYCODE, HAZARDSTYLE, CODEORGROUP) values ('WIDGET', 'Code', 'HZ1')")});
    exec(QStringLiteral("delete from BOMMASTER where ITEMCODE='WIDGET-V2'"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMLINES")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMSTEPS")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMHAZARDS")), QStringLiteral("1"));
    exec(QStringLiteral("delete from BOMMASTER where ITEMCODE='WIDGET'"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMLINES")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMHAZARDS")), QStringLiteral("0"));
}

// ------------------------------------------------------------ the order screen

TEST_F(ProductionTest, ANewOrderTakesTheNextFreeNumber)
{
    TfrmAssemblyOrders *f = openOrders();
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    // Appends straight to the dataset, because Add on this screen opens the dialog for a new
    // order. What is tested is the number the order gets when it is saved without one.
    f->qryMasterEntry_->append();
    f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).setValue(QStringLiteral("WIDGET"));
    type(f, "edtOrderQty", QStringLiteral("3"));
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << lastMessageText().toStdString();
    // AO501 is held, so the order is stored under the next number that is free.
    EXPECT_EQ(value(QStringLiteral("select count(*) from ASSEMBLYHEADER where ORDERNUMBER='AO502' and ORDERQTY=3")),
              QStringLiteral("1"));
    // An increment of 0 reads the sequence without drawing from it. It stands at 502, so the
    // number that was already taken has been drawn and passed over.
    EXPECT_EQ(value(QStringLiteral("select gen_id(ASSEMBLYORDERNO, 0) from rdb$database")), QStringLiteral("502"));
}

// AO400 is closed and stays out of the list until the box is ticked. Asking for it by number with
// the box off must still work: the screen that is already open ticks the box itself and moves to
// the order's detail page.
TEST_F(ProductionTest, TheListShowsClosedOrdersOnlyWhenAsked)
{
    TfrmAssemblyOrders *f = openOrders();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(listed(f->qryMaster_), (QStringList{"AO300", "AO501"}));
    f->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(listed(f->qryMaster_), (QStringList{"AO300", "AO400", "AO501"}));
    f->chbxListStatus->setChecked(false);
    settle();
    production::ShowAssemblyOrder(QStringLiteral("AO400"));
    settle();
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("AO400"));
}

TEST_F(ProductionTest, LeavingClosedAsksToReopenTheLines)
{
    // The first round declines and the second accepts. Both start from a closed order with two
    // closed lines, so these are set up again each time; the round before has left the header
    // Open.
    for (const int reply : {ui::mrNo, ui::mrYes}) {
        exec(QStringLiteral("delete from ASSEMBLYLINES"));
        exec(QStringLiteral("update ASSEMBLYHEADER set ORDERSTATUS='Closed' where ORDERNUMBER='AO400'"));
        line("AO400", 10, "BOLT-M8", "Closed");
        line("AO400", 20, "PART", "Closed");
        TfrmAssemblyOrders *f = openOrders(QStringLiteral("AO400"));
        ASSERT_NE(f, nullptr);
        answer(QStringLiteral("Do you wish to re-open all Lines?"), reply);
        ui::clearShownMessages();
        f->qryMasterEntry_->edit();
        // The new status is set on the dataset, and the question comes during Save.
        f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERSTATUS")).setValue(QStringLiteral("Open"));
        f->acSave->trigger();
        settle();
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("Do you wish to re-open all Lines?")));
        EXPECT_EQ(value(QStringLiteral("select count(*) from ASSEMBLYLINES where LINESTATUS='Open'")),
                  reply == ui::mrYes ? QStringLiteral("2") : QStringLiteral("0"));
        // The lines are also read through the screen's own dataset, so that the form shows them
        // open and not only the table.
        if (reply == ui::mrYes) {
            f->readLines();
            ASSERT_TRUE(f->qryDetailLines_->isActive());
            for (f->qryDetailLines_->first(); !f->qryDetailLines_->eof(); f->qryDetailLines_->next())
                EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINESTATUS")).asString(), QStringLiteral("Open"));
        }
        // The form is closed and destroyed, so the next round opens a new one that has seen
        // nothing of this round.
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The quantity typed on the header reaches the main product's output. The by-products on the
// screen are PART alone, so the main product is not listed among them.
TEST_F(ProductionTest, AChangedQuantityMovesTheMainProductOnly)
{
    exec(QStringLiteral("insert into ASSEMBLYOUTPUTS (ORDERNUMBER, OUTPUTCODE, OUTPUTSTYLE, OUTPUTCOSTPERCENT) values "
                        "('AO501', 'PART', 'ByProduct', 10)"));
    refreshReads();
    TfrmAssemblyOrders *f = openOrders(QStringLiteral("AO501"));
    ASSERT_NE(f, nullptr);
    type(f, "edtOrderQty", QStringLiteral("12"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("select OUTPUTQTY from ASSEMBLYOUTPUTS where OUTPUTSTYLE='MainProduct' and "
                                   "ORDERNUMBER='AO501'")),
              QStringLiteral("12.0000"));
    EXPECT_EQ(listed(f->qryByProducts_, "OUTPUTCODE"), QStringList{"PART"});
}

// The setting is made before the screen is opened, and TearDown puts it back. The cost columns are
// looked for in all grids of the form, also those on pages not in front; a grid that lacks a
// column passes.
TEST_F(ProductionTest, HiddenCostsShowNowhere)
{
    production::productionSettings().HideAssemblyCosts = true;
    TfrmAssemblyOrders *f = openOrders(QStringLiteral("AO501"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("grpCosts"))->isVisibleTo(f));
    for (ui::TGridDBTableView *view : f->findChildren<ui::TGridDBTableView *>())
        for (const char *field : {"ORDERUNITCOST", "EXTENDEDTOTALCOST", "ACTUALUNITCOST", "EXTENDEDACTUALCOST",
                                  "ISSUEUNITCOST", "RECEIPTUNITCOST"})
            if (ui::TGridColumn *c = view->columnByFieldName(QLatin1String(field))) {
                EXPECT_FALSE(c->isVisible()) << field;
            }
}

TEST_F(ProductionTest, PrintingRunsTheAssemblyOrderOutput)
{
    recordRuns();
    TfrmAssemblyOrders *f = openOrders(QStringLiteral("AO501"));
    ASSERT_NE(f, nullptr);
    // Goes through the shortcut, so the key binding is tested along with the arguments of the
    // output.
    QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Assembly Order"));
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;AO501\""));
    EXPECT_EQ(runs[0].DeviceIndex, 2);
    EXPECT_EQ(runs[0].PrinterName, QStringLiteral("Default"));
    // A planned order prints only when the rules allow it.
    runs.clear();
    production::ShowAssemblyOrder(QStringLiteral("AO300"));
    settle();
    ui::clearShownMessages();
    // The rules set up for these tests do not allow planned orders to be printed. The message must
    // come in place of the output, not in addition to it.
    f->PrintOrder(2);
    settle();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(lastMessageText(), QStringLiteral("Change from Planned status to allow printing"));
}

// An order sheet that never reached a printer stays "Not Printed".
TEST_F(ProductionTest, AnOrderSheetWithNoPrinterStaysNotPrinted)
{
    // The output has to be on file, or the printing would not get as far as looking for a printer.
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, MASTERSQL, SELECTIONCRITERIA, "
                        "OUTPUTFILENAME) values ('Assembly Order', 0, 'System', 'select * from ASSEMBLYHEADER', "
                        "'\"Order No;ASSEMBLYHEADER.ORDERNUMBER = :SCREENPARAM\"', 'AssemblyOrder.fr3')"));
    refreshReads();
    // The object has a name so that it lives to the end of the test. A bare temporary would be
    // gone again before the order is printed.
    const documentstest::ProgramOutputsWithoutPrinter noPrinter;
    TfrmAssemblyOrders *f = openOrders(QStringLiteral("AO501"));
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    f->PrintOrder(2);
    settle();
    // The whole list is compared, so a second message would fail the test as well as a missing
    // one.
    EXPECT_EQ(messageTexts(), QStringList{reporting::kNoPrinter});
    EXPECT_EQ(committed(QStringLiteral("select PRINTSTATUS from ASSEMBLYHEADER where ORDERNUMBER='AO501'")).toString(),
              QStringLiteral("Not Printed"));
}

// Works in two stages. The screen prints into the recorder, and the recorded arguments are then
// run through the real reporting host with a file as the target. The text of the PDF shows whether
// the order number made its way from the screen into the report's selection. The program pdftotext
// must be installed.
TEST_F(ProductionTest, TheOrderPrintsThroughTheDemoLayout)
{
    line("AO501", 10, "BOLT-M8");
    line("AO501", 20, "PART");
    exec(QStringLiteral(
        "insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME, "
        "MASTERSQL, SELECTIONCRITERIA, DETAILSQL1, DETAILCAPTION1, SPECIFICSCREEN) values ('Assembly Order', 0, 'Report', "
        "'Company', 'Assembly', 'AssemblyOrder', 'select ASSEMBLYHEADER.* from ASSEMBLYHEADER', "
        "'\"Order No;ASSEMBLYHEADER.ORDERNUMBER = :SCREENPARAM\"', 'select STEPNAME, LINECODE, LINEDESCRIPTION, ORDERQTY, "
        "LINEUNIT from ASSEMBLYLINES where ORDERNUMBER = :ORDERNUMBER order by STEPSEQUENCE, LINENUMBER', "
        "'Lines', 'Assembly Orders')"));
    QDir().mkpath(core::run().AppPath + QStringLiteral("Reports"));
    const QString layout = core::run().AppPath + QStringLiteral("Reports/AssemblyOrder.fr3");
    // QFile::copy() does not overwrite, so a layout left by an earlier run would make the copy
    // fail.
    QFile::remove(layout);
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/Reports/AssemblyOrder.fr3"), layout));
    refreshReads();
    recordRuns();
    TfrmAssemblyOrders *f = openOrders(QStringLiteral("AO501"));
    ASSERT_NE(f, nullptr);
    f->PrintOrder(4);
    settle();
    ASSERT_EQ(runs.size(), 1);
    // Works on a copy of the recorded arguments. What the screen filled in, the output's name and
    // its condition, stays as it was, and only the target is changed.
    core::OutputRunArgs a = runs.first();
    QTemporaryDir dir;
    a.DeviceIndex = reporting::dcEmailDirect;
    a.EmailAddress = reporting::kExportOnly;
    // For an export the copy address carries the path of the file to write, which is why the file
    // is looked for under that name afterwards.
    a.CCAddress = dir.path() + QStringLiteral("/ao.pdf");
    core::installOutputHost(&reporting::outputHost());
    // The real host must not stay installed for other tests. The guard takes it out even when one
    // of the ASSERT checks below ends the test early.
    const auto uninstall = qScopeGuard([] { core::installOutputHost(nullptr); });
    core::outputHost().RunOutputByName(a);
    ASSERT_TRUE(QFileInfo::exists(a.CCAddress)) << messageTexts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // The last argument, a single dash, sends the text to standard output. Should the program be
    // missing, waitForFinished() returns false and the test fails there.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), a.CCAddress, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *shown : {"AO501", "WIDGET", "BOLT-M8", "PART"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // Another order's number in the text would mean that the selection by order had not been
    // applied.
    EXPECT_FALSE(text.contains(QLatin1String("AO300")));
}

// AO501 has an issue against it and must stay, lines included. AO300 has a line, a step and a
// resource but no issue, so it can go.
TEST_F(ProductionTest, AnOrderWithIssuesIsNotDeleted)
{
    line("AO501", 10, "BOLT-M8");
    line("AO300", 10, "PART");
    rows({QStringLiteral("insert into ASSEMBLYLINEISSUES (ORDERNUMBER, COMPONENTCODE, ISSUEQTY) values ('AO501', 'BOLT-M8', 1)"),
          QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ('AO300', 'ASSEMBLE', 10)"),
          QStringLiteral("insert into ASSEMBLYRESOURCES (ORDERNUMBER, RESOURCENAME) values ('AO300', 'PRESS')")});
    TfrmAssemblyOrders *f = openOrders();
    ASSERT_NE(f, nullptr);
    answer(QString(), ui::mrYes);
    // Yes to everything, so that a question before deleting does not hold it up. The refusal has
    // to come from the rule and not from an answer.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("AO501")));
    ui::clearShownMessages();
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("This Assembly Order has issues or receipts and cannot be deleted"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from ASSEMBLYLINES where ORDERNUMBER='AO501'")), QStringLiteral("1"));
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("AO300")));
    f->acDelete->trigger();
    settle();
    // ASSEMBLYOUTPUTS is in the list although the test never wrote to it: the database had made
    // the main product's row together with the header, and it must go with it.
    for (const char *table : {"ASSEMBLYHEADER", "ASSEMBLYLINES", "ASSEMBLYSTEPS", "ASSEMBLYRESOURCES", "ASSEMBLYOUTPUTS"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where ORDERNUMBER='AO300'").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << table;
}

// ------------------------------------------------------------ the bills of material

TEST_F(ProductionTest, ABillOpensOnItsCurrentVersion)
{
    // The version that is not current is stored first, so taking simply the first row would open
    // the wrong one.
    bill("WIDGET", "OLD", "WIDGET-OLD", 1, "Non Current");
    bill("WIDGET", "STD", "WIDGET");
    TfrmBillsofMaterial *f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ASSEMBLYVERSION")).asString(), QStringLiteral("STD"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // PART is an item without a bill. Asking for it must leave the user on the list and not on an
    // entry page that shows some other bill.
    production::ShowBillsOfMaterial(QStringLiteral("PART"));
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
}

// A bill's notes are filed under its own key (ITEMCODE), not under the
// assembly that all its versions share: a version other than the standard
// one passes its own, from the list row and from the Detail page alike.
TEST_F(ProductionTest, ABillsHistoryNotesAreOpenedOnTheVersionsKey)
{
    bill("WIDGET", "STD", "WIDGET");
    bill("WIDGET", "BULK", "WIDGET-BULK", 50, "Non Current");
    QVariantList passed;
    // Stands in for the notes screen and only keeps the arguments it is called with. It writes to
    // a local variable by reference, so it is taken out at the end of the test.
    core::RegisterOpenRoutine(QStringLiteral("ShowHistoryNotes"), [&passed](const QVariantList &args) {
        passed = args;
        return QVariant();
    });
    TfrmBillsofMaterial *f = openBills();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("WIDGET-BULK")));
    for (QWidget *page : {f->tsList, f->tsEntry}) {
        f->pcMaster->setCurrentWidget(page);
        settle();
        // Emptied before each page, so the arguments of the first cannot pass for those of the
        // second.
        passed.clear();
        f->MasterActions->find(QStringLiteral("acBOMHistoryNotes"))->trigger();
        EXPECT_EQ(passed, (QVariantList{QStringLiteral("BOM"), QStringLiteral("WIDGET-BULK")})) << page->objectName().toStdString();
    }
    core::RegisterOpenRoutine(QStringLiteral("ShowHistoryNotes"), {});
}

// A version copied whole under its own key; one version made Current.
TEST_F(ProductionTest, VersionsAreCopiedWholeAndOneIsCurrent)
{
    bill("WIDGET", "STD", "WIDGET", 4);
    bomLine("WIDGET", 10, "BOLT-M8", 2);
    exec(QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('WIDGET', 'ASSEMBLE', 10)"));
    exec(QStringLiteral("insert into BOMRESOURCES (ITEMCODE, STEPNAME, STEPSEQUENCE, RESOURCETYPE, RESOURCENAME) values "
                        "('WIDGET', 'ASSEMBLE', 10, 'Asset', 'PRESS')"));
    exec(QStringLiteral("insert into BOMMULTIPLEOUTPUTS (ITEMCODE, OUTPUTCODE, OUTPUTBATCHQTY) values ('WIDGET', 'PART', 2)"));
    // An item whose code the new key would take pushes the key on.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('WIDGET-V2', 'Taken')"));
    refreshReads();
    struct Case {
        const char *from, *to, *message;
    };
    // In turn: a source version that does not exist, a name made of blanks only, which counts as
    // none, and a name that differs from an existing one in case alone. The messages repeat the
    // version as it was typed.
    const Case refusals[] = {{"X9", "V3", "There is no Bill of Material version X9 for WIDGET"},
                             {"STD", " ", "Please type a Version"},
                             {"STD", "std", "Version std already exists for WIDGET"}};
    for (const Case &c : refusals)
        EXPECT_EQ(documents::CreateBOMVersion(QStringLiteral("WIDGET"), QLatin1String(c.from), QLatin1String(c.to),
                                              QString()),
                  QLatin1String(c.message));
    // An empty text means that the copy was made; anything else is the reason why not.
    EXPECT_EQ(documents::CreateBOMVersion(QStringLiteral("WIDGET"), QStringLiteral("STD"), QStringLiteral("V2"),
                                          QStringLiteral("Second")),
              QString());
    refreshReads();
    // The key would be WIDGET-V2, but an item already has that code, so a further -2 is added. The
    // copy has the source's batch size and is not current.
    EXPECT_EQ(value(QStringLiteral("select ITEMCODE || ' ' || VERSIONSTATUS || ' ' || VERSIONDESCRIPTION || ' ' || "
                                   "cast(BATCHQTY as integer) from BOMMASTER where ASSEMBLYVERSION='V2'")),
              QStringLiteral("WIDGET-V2-2 Non Current Second 4"));
    // The four counts belong to lines, steps, resources and outputs. The line counts only if its
    // HEADERSYSUNIQUEID leads to the new version's master, so a copy still tied to the old header
    // would show as 0. Its 0.5 per unit is 2 in a batch of 4.
    EXPECT_EQ(value(QStringLiteral("select (select count(*) from BOMLINES L join BOMMASTER M on M.SYSUNIQUEID = "
                                   "L.HEADERSYSUNIQUEID where L.ITEMCODE = 'WIDGET-V2-2' and M.ASSEMBLYVERSION = 'V2' "
                                   "and L.PERQTY = 0.5) || ' ' || (select count(*) from BOMSTEPS where ITEMCODE = "
                                   "'WIDGET-V2-2') || ' ' || (select count(*) from BOMRESOURCES where ITEMCODE = "
                                   "'WIDGET-V2-2') || ' ' || (select count(*) from BOMMULTIPLEOUTPUTS where ITEMCODE "
                                   "= 'WIDGET-V2-2') from RDB$DATABASE")),
              QStringLiteral("1 1 1 1"));

    EXPECT_EQ(documents::SetBOMVersionCurrent(QStringLiteral("WIDGET"), QStringLiteral("X9")),
              QStringLiteral("There is no Bill of Material version X9 for WIDGET"));
    TfrmBillsofMaterial *f = openBills();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ASSEMBLYVERSION"), QStringLiteral("V2")));
    f->showEntryPage();
    settle();
    auto *setCurrent = f->findChild<QPushButton *>(QStringLiteral("btnSetCurrent"));
    ASSERT_NE(setCurrent, nullptr);
    EXPECT_FALSE(setCurrent->isHidden());
    QTest::mouseClick(setCurrent, Qt::LeftButton);
    settle();
    // Making V2 current takes the status from STD in the same go, so the assembly keeps one
    // current version.
    EXPECT_EQ(value(QStringLiteral("select list(ASSEMBLYVERSION || ' ' || VERSIONSTATUS, ', ') from (select * from "
                                   "BOMMASTER where ASSEMBLYCODE='WIDGET' order by ASSEMBLYVERSION)")),
              QStringLiteral("STD Non Current, V2 Current"));
    // The form stays on the version that was just changed. The button goes away, as there is
    // nothing more for it to do on a current version.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ASSEMBLYVERSION")).asString(), QStringLiteral("V2"));
    EXPECT_TRUE(setCurrent->isHidden());
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("Setting a version current is not available yet")));
}

// New bills: from a routing template, as a copy of another item's, and
// from scratch through the screen's Add; each whole or not at all.
TEST_F(ProductionTest, NewBillsFromATemplateACopyOrScratch)
{
    // The template's steps are stored in the wrong order, 20 before 10, so the sequence in the new
    // bill cannot come from the order of insertion. PART has a lead time of 6 of its own, to be
    // told from the 3 of the bill it is copied from.
    rows({QStringLiteral("update ASSEMBLYRULES set SETUPUSED=1"),
          QStringLiteral("update ITEMMASTER set LEADTIME=6 where ITEMCODE='PART'"),
          QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('NEWONE', 'New one', 'EA')"),
          QStringLiteral("insert into ROUTINGMASTER (ROUTINGCODE) values ('TPL')"),
          QStringLiteral("insert into ROUTINGSTEPS (ROUTINGCODE, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION) values "
                         "('TPL', 'WELD', 20, 'Weld it')"),
          QStringLiteral("insert into ROUTINGSTEPS (ROUTINGCODE, STEPNAME, STEPSEQUENCE) values ('TPL', 'CUT', 10)"),
          QStringLiteral("insert into ROUTINGRESOURCES (ROUTINGCODE, STEPNAME, STEPSEQUENCE, RESOURCETYPE, RESOURCENAME) "
                         "values ('TPL', 'WELD', 20, 'Employee', 'ANNA')")});
    bill("WIDGET", "STD", "WIDGET", 4);
    exec(QStringLiteral("update BOMMASTER set ASSEMBLYLEADTIME=3, ASSEMBLYDURATION=5 where ITEMCODE='WIDGET'"));
    bomLine("WIDGET", 10, "BOLT-M8", 2);
    exec(QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('WIDGET', 'ASSEMBLE', 10)"));
    refreshReads();

    production::NewBOMAnswers fromTemplate;
    // Typed in lower case; the bill must be made under the master's spelling, SUB.
    fromTemplate.ItemCode = QStringLiteral("sub");
    fromTemplate.RoutingTemplate = QStringLiteral("TPL");
    production::CreateBillOfMaterial(fromTemplate);
    production::NewBOMAnswers copy;
    copy.ItemCode = QStringLiteral("PART");
    copy.CopyFromKey = QStringLiteral("WIDGET");
    // Gives back the SYSUNIQUEID of the new master row, which the check of the line further down
    // uses. A second call with the same answers is refused because PART has its bill by then.
    const qint64 copied = production::CreateBillOfMaterial(copy);
    EXPECT_THROW(production::CreateBillOfMaterial(copy), core::RecordRefused);
    refreshReads();
    // The copied bill has the batch size of 4 and the lead time of 3 from WIDGET's bill, but the
    // description of PART. The one made from the template starts with a batch of 1 and no lead
    // time.
    EXPECT_EQ(value(QStringLiteral("select list(ASSEMBLYCODE || ' ' || ASSEMBLYVERSION || ' ' || VERSIONSTATUS || ' ' || "
                                   "CREATIONMETHOD || ' ' || cast(BATCHQTY as integer) || ' ' || ASSEMBLYLEADTIME || ' ' "
                                   "|| ITEMDESCRIPTION, ', ') from (select * from BOMMASTER where ASSEMBLYCODE in "
                                   "('SUB', 'PART') order by ASSEMBLYCODE)")),
              QStringLiteral("PART STD Current Copied Components and Route 4 3 Part, "
                             "SUB STD Current Copied Routing Only 1 0 Sub frame"));
    EXPECT_EQ(value(QStringLiteral("select list(STEPSEQUENCE || ' ' || STEPNAME, ', ') from (select * from BOMSTEPS "
                                   "where ITEMCODE='SUB' order by STEPSEQUENCE)")),
              QStringLiteral("10 CUT, 20 WELD"));
    EXPECT_EQ(value(QStringLiteral("select list(STEPNAME || ' ' || RESOURCETYPE || ' ' || RESOURCENAME) from "
                                   "BOMRESOURCES where ITEMCODE='SUB'")),
              QStringLiteral("WELD Employee ANNA"));
    // Shows that the copied line points to the new master row and not to the one it came from. The
    // trim takes off the blank with which the database pads 'mine' to the length of 'other'.
    EXPECT_EQ(value(QStringLiteral("select list(LINECODE || ' ' || PERQTY || ' ' || trim(iif(HEADERSYSUNIQUEID = ") +
                    QString::number(copied) + QStringLiteral(", 'mine', 'other'))) from BOMLINES where ITEMCODE='PART'")),
              QStringLiteral("BOLT-M8 0.50000000 mine"));

    // The dialog's refusals, and what each option hands back.
    QStringList shownTexts;
    ui::setMessageAnswerer([&shownTexts](const ui::MessageRequest &r) {
        shownTexts << r.text;
        return ui::modalResultOf(r.defaultButton);
    });
    {
        // The dialog is shown without being modal, so the test goes on and can call the Create
        // button's handler itself. It is given WIDGET and STD as the bill the user comes from,
        // which the option for a new version works on.
        production::TfrmNewBOM d(QStringLiteral("WIDGET"), QStringLiteral("STD"));
        d.show();
        settle(2);
        EXPECT_TRUE(d.edtTemplate->isEnabled());
        EXPECT_FALSE(d.edtCopyItem->isEnabled());
        // Create with nothing filled in, the first of the five refusals.
        d.btnCreateClick();
        d.edtItemCode->setFocus();
        QTest::keyClicks(d.edtItemCode, QStringLiteral("newone"));
        EXPECT_EQ(d.edtItemCode->text(), QStringLiteral("NEWONE"));
        // Choosing an option enables its own fields and disables those of the others. The item
        // code typed above stays, so the next refusal is about the code to copy from.
        d.rbCopy->setChecked(true);
        EXPECT_FALSE(d.edtTemplate->isEnabled());
        d.btnCreateClick();
        QTest::keyClicks(d.edtCopyItem, QStringLiteral("nope"));
        d.btnCreateClick();
        d.rbVersion->setChecked(true);
        d.btnCreateClick();
        QTest::keyClicks(d.edtNewVersion, QStringLiteral("std"));
        d.btnCreateClick();
        // A refusal leaves the dialog open with what was typed, so the user can correct it.
        EXPECT_TRUE(d.isVisible());
    }
    // One text for each call of Create above, in the same order.
    EXPECT_EQ(shownTexts, (QStringList{QStringLiteral("Please select an Item Code"),
                                       QStringLiteral("Please select an Item Code to copy from"),
                                       QStringLiteral("Sorry - This Item Code has no Bill of Material"),
                                       QStringLiteral("Please type a Version"),
                                       QStringLiteral("Version std already exists for WIDGET")}));
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });

    // Add on the list: from scratch, the new bill posted and shown.
    TfrmBillsofMaterial *f = openBills();
    ASSERT_NE(f, nullptr);
    // The handler is registered before Add is triggered, because the dialog is modal and the call
    // does not come back until it is closed.
    lookuptest::onNextModal([](QWidget *w) {
        auto *d = qobject_cast<production::TfrmNewBOM *>(w);
        ASSERT_NE(d, nullptr);
        d->edtItemCode->setFocus();
        QTest::keyClicks(d->edtItemCode, QStringLiteral("newone"));
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    });
    f->acAdd->trigger();
    settle();
    // A bill made from scratch is version STD, current at once and filed under the item's own
    // code, with a batch of 1 and its duration counted in hours.
    EXPECT_EQ(value(QStringLiteral("select ASSEMBLYVERSION || ' ' || VERSIONSTATUS || ' ' || ITEMCODE || ' ' || "
                                   "cast(BATCHQTY as integer) || ' ' || ASSEMBLYDURATIONSCALE from BOMMASTER where "
                                   "ASSEMBLYCODE='NEWONE'")),
              QStringLiteral("STD Current NEWONE 1 Hours"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ASSEMBLYCODE")).asString(), QStringLiteral("NEWONE"));
}

// Zero and a negative size are both refused at Save, and the record stays in edit so that the next
// value can be typed over the last. The refused values never reach the table: the stored size is
// the 4 typed at the end.
TEST_F(ProductionTest, TheBatchSizeMustBeAboveZero)
{
    bill("WIDGET", "STD", "WIDGET");
    TfrmBillsofMaterial *f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    for (const char *typed : {"0", "-1"}) {
        type(f, "edtBatchQty", QLatin1String(typed));
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
        EXPECT_EQ(lastMessageText(), QStringLiteral("Batch Size must be greater than zero")) << typed;
        EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    }
    type(f, "edtBatchQty", QStringLiteral("4"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("select BATCHQTY from BOMMASTER where ITEMCODE='WIDGET'")), QStringLiteral("4"));
}

TEST_F(ProductionTest, NewLinesTakeNumbersStepsAndKnownCodes)
{
    bill("WIDGET", "STD", "WIDGET");
    TfrmBillsofMaterial *f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    settle();
    f->acAdd->trigger();
    settle();
    db::SqlDataSet *lines = f->qryDetailLines_;
    ASSERT_TRUE(lines->isEditing());
    // With no lines and no steps in the bill, numbering starts at 10 and the line has sequence 0
    // and no step name.
    EXPECT_EQ(lines->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 10);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("STEPSEQUENCE")).asInt(), 0);
    EXPECT_TRUE(lines->fieldByName(QStringLiteral("STEPNAME")).asString().isEmpty());
    lines->fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("NOPE"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Item Code does not exist"));
    EXPECT_TRUE(lines->isEditing());
    // WIDGET is an existing item, so it passes the check of the code and is stopped by the guard
    // against rings. The message is the one the database uses too.
    lines->fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("WIDGET"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(production::kBomCycleMessage));
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMLINES")), QStringLiteral("0"));
    // Typed in lower case and stored as the item master spells it. The line has been in edit
    // through both refusals and still has its number 10.
    lines->fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("bolt-m8"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("select LINECODE || '|' || LINENUMBER from BOMLINES")), QStringLiteral("BOLT-M8|10"));
    // With steps the first step is 10 and a new line goes on it.
    rows({QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('WIDGET', 'ASSEMBLE', 10)")});
    // One step at 10 exists, so the next would be 20. A new line is a different matter: it goes on
    // the first step there is, not on a new one.
    EXPECT_EQ(documents::GetNextBOMStepSequence(QStringLiteral("BOMSTEPS"), QStringLiteral("WIDGET"), 0, true), 20);
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(lines->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 20);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("STEPNAME")).asString(), QStringLiteral("ASSEMBLE"));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("STEPSEQUENCE")).asInt(), 10);
    // Gives up the unfinished line, so that the screen has nothing pending when it is closed.
    lines->cancel();
}

// WIDGET has an item, a sub-assembly and a descriptor. Only the sub-assembly has anything under
// it. The code of a node is read back out of its caption by TreeNodeCode(), so the layout of the
// caption and that function have to change together.
TEST_F(ProductionTest, TheTreeShowsEveryLevel)
{
    bill("WIDGET", "STD", "WIDGET");
    bill("SUB", "STD", "SUB");
    bomLine("WIDGET", 10, "BOLT-M8", 4);
    bomLine("WIDGET", 20, "SUB", 1);
    bomLine("SUB", 10, "PART", 2);
    rows({QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION) values ('PAINT', 'Paint')")});
    bomLine("WIDGET", 30, "PAINT", 1, "Descriptor Code");
    TfrmBillsofMaterial *f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsBOMTree);
    settle();
    QTreeWidgetItem *root = f->tvBOMTree->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("WIDGET"));
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("[1]  BOLT-M8   ( Item Code )   ( Bolt M8 )   ( 4 )   ( EA )   "));
    ASSERT_EQ(root->child(1)->childCount(), 1);
    EXPECT_TRUE(root->child(1)->child(0)->text(0).startsWith(QLatin1String("[2]  PART   ")));
    EXPECT_EQ(root->child(2)->childCount(), 0);
    EXPECT_EQ(core::TreeNodeCode(root->child(1)->text(0)), QStringLiteral("SUB"));
}

TEST_F(ProductionTest, ClosingWithAnUnsavedLineAsksOnce)
{
    line("AO501", 10, "BOLT-M8");
    TfrmAssemblyOrders *f = openOrders(QStringLiteral("AO501"));
    ASSERT_NE(f, nullptr);
    // Leaves the header with an unsaved quantity and goes on to the lines, so two datasets have
    // changes waiting when the form is closed.
    type(f, "edtOrderQty", QStringLiteral("7"));
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    f->readLines();
    ASSERT_TRUE(f->qryDetailLines_->isActive());
    f->qryDetailLines_->edit();
    f->qryDetailLines_->fieldByName(QStringLiteral("ORDERQTY")).setValue(9);
    answer(QStringLiteral("Do you wish to save pending changes?"), ui::mrYes);
    ui::clearShownMessages();
    f->close();
    settle();
    // One question covers both datasets, and its Yes must store the header's 7 as well as the
    // line's 9.
    EXPECT_EQ(messageTexts().count(QStringLiteral("Do you wish to save pending changes?")), 1);
    EXPECT_EQ(value(QStringLiteral("select ORDERQTY from ASSEMBLYHEADER where ORDERNUMBER='AO501'")), QStringLiteral("7.0000"));
    EXPECT_EQ(value(QStringLiteral("select ORDERQTY from ASSEMBLYLINES where ORDERNUMBER='AO501'")), QStringLiteral("9.0000"));
}

TEST_F(ProductionTest, HazardsCopyTheirMasterUnlessOverridden)
{
    bill("WIDGET", "STD", "WIDGET");
    rows({QStringLiteral("insert into HAZARDMASTER (HAZARDCODE, HAZARDDESCRIPTION, HAZARDLOCATION, HAZARDNOTES) values "
                         "('HZ1', 'Hot surface', 'Oven', 'Wear gloves')"),
          QStringLiteral("insert into HAZARDMASTER (HAZARDCODE, HAZARDDESCRIPTION) values ('HZ2', 'Sharp edge')")});
    TfrmBillsofMaterial *f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    f->pcBOMDetail->setCurrentWidget(f->findChild<QWidget *>(QStringLiteral("tsHazards")));
    settle();
    f->acAdd->trigger();
    settle();
    db::SqlDataSet *h = f->qryHazards_;
    ASSERT_TRUE(h->isEditing());
    // The field is set inside RunHandler(), as it would be from the screen. The last part of this
    // test shows why: a refusal then turns up as a message and not as an exception in the test.
    // The code typed as hz1 is stored as HZ1, with the three texts of its master.
    core::RunHandler([&] { h->fieldByName(QStringLiteral("CODEORGROUP")).setValue(QStringLiteral("hz1")); });
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("select CODEORGROUP || '|' || DESCRIPTION || '|' || HAZARDLOCATION || '|' || "
                                   "HAZARDNOTES from BOMHAZARDS")),
              QStringLiteral("HZ1|Hot surface|Oven|Wear gloves"));
    // Overridden, a new code keeps what was typed.
    h->edit();
    // The override is set before the code is changed. From then on a new code leaves the
    // description alone, and only the code itself becomes HZ2.
    h->fieldByName(QStringLiteral("OVERRIDEHAZARD")).setValue(1);
    h->fieldByName(QStringLiteral("DESCRIPTION")).setValue(QStringLiteral("Our own words"));
    core::RunHandler([&] { h->fieldByName(QStringLiteral("CODEORGROUP")).setValue(QStringLiteral("HZ2")); });
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("select CODEORGROUP || '|' || DESCRIPTION from BOMHAZARDS")),
              QStringLiteral("HZ2|Our own words"));
    h->edit();
    // With the style set to Group the same field is looked up as a group, and the refusal names
    // the group and no longer a code.
    h->fieldByName(QStringLiteral("HAZARDSTYLE")).setValue(QStringLiteral("Group"));
    ui::clearShownMessages();
    core::RunHandler([&] { h->fieldByName(QStringLiteral("CODEORGROUP")).setValue(QStringLiteral("XX")); });
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Group does not exist"));
    h->cancel();
}

// Two bolts per batch of 4 show as 0.5, and per batch of 8 as 0.25. The last check reads the
// screen's dataset without going back to the Lines page, so saving the header must itself refresh
// the lines; otherwise the old figure would still stand.
TEST_F(ProductionTest, ANewBatchSizeShowsTheLinesPerUnit)
{
    bill("WIDGET", "STD", "WIDGET", 4);
    bomLine("WIDGET", 10, "BOLT-M8", 2);
    TfrmBillsofMaterial *f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    settle();
    EXPECT_DOUBLE_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("PERQTY")).asDouble(), 0.5);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    type(f, "edtBatchQty", QStringLiteral("8"));
    f->acSave->trigger();
    settle();
    EXPECT_DOUBLE_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("PERQTY")).asDouble(), 0.25);
}

TEST_F(ProductionTest, GotoBomOnASubAssemblyOpensItsBill)
{
    bill("WIDGET", "STD", "WIDGET");
    bill("SUB", "STD", "SUB");
    bomLine("WIDGET", 10, "SUB", 1);
    TfrmBillsofMaterial *f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsBOMTree);
    settle();
    QTreeWidgetItem *sub = f->tvBOMTree->topLevelItem(0)->child(0);
    ASSERT_NE(sub, nullptr);
    f->tvBOMTree->setCurrentItem(sub);
    core::TGoToMenus &menus = core::goToMenus();
    // Does by hand what a right click on the tree does. The menu has to know which control it was
    // opened on and to be prepared for it before one of its entries can be triggered.
    menus.PopupComponent = f->tvBOMTree;
    menus.TreeViewPopupPopup();
    menus.entry(QStringLiteral("mnuGotoBOM"))->trigger();
    settle();
    // The form that showed WIDGET now shows the bill of SUB on its entry page. No second window is
    // opened.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ASSEMBLYCODE")).asString(), QStringLiteral("SUB"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
}

// Batch entry writes through the same rules: a bill that would contain
// itself is refused, and the quantity entered is the batch's.
TEST_F(ProductionTest, BatchEntryObeysTheBillsRules)
{
    bill("WIDGET", "STD", "WIDGET");
    bill("SUB", "STD", "SUB", 4);
    bomLine("WIDGET", 10, "SUB", 1);
    // Writes one line of 2 pieces into SUB's bill through the batch entry. The bill's key travels
    // in the field for the order number, and the master's SYSUNIQUEID in the one for the parent
    // line.
    const auto batch = [this](const char *code) {
        documents::BatchTarget t;
        t.Kind = documents::btItemBOM;
        t.OrderNumber = QStringLiteral("SUB");
        t.ParentLineId = committed(QStringLiteral("select SYSUNIQUEID from BOMMASTER where ITEMCODE='SUB'")).toLongLong();
        t.Date = QDateTime::currentDateTime();
        documents::BatchSourceRow r;
        r.Code = QLatin1String(code);
        r.Unit = QStringLiteral("EA");
        r.Quantity = db::Decimal(2);
        return documents::RunBatchLineCreation(documents::BatchFlavour::Items, t, {r});
    };
    ui::clearShownMessages();
    // WIDGET already holds SUB, so putting WIDGET into SUB would close a ring. The run must report
    // that it was not written and leave the bill without lines.
    EXPECT_NE(batch("WIDGET"), documents::BatchRunResult::Written);
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QLatin1String(production::kBomCycleMessage)))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from BOMLINES where ITEMCODE='SUB'")), QStringLiteral("0"));
    EXPECT_EQ(batch("PART"), documents::BatchRunResult::Written) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select PERBATCHQTY from BOMLINES where ITEMCODE='SUB'")).toDouble(), 2);
    // The 2 entered counts for the whole batch of 4, which makes 0.5 per unit. Taken as a quantity
    // per unit, it would store four times too much.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select PERQTY from BOMLINES where ITEMCODE='SUB'")).toDouble(), 0.5);
}

// A bill's lines on their Lines page, as a user meets them: the line
// editor under the grid takes what the grid leaves out (instructions,
// analysis code, notes) and keeps a line's own description for descriptor
// lines only; a step typed in any case is stored as the bill's routing
// spells it, one the routing lacks is refused; the Related menu runs the
// desktop's commands under their captions.
TEST_F(ProductionTest, ABillLineIsEditedWholeOnItsLinesPage)
{
    bill("WIDGET", "STD", "WIDGET");
    rows({QStringLiteral("update ASSEMBLYRULES set STEPSUSED = 1"),
          QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('FITTER', "
                         "'Fitter', 'HR')"),
          QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) values "
                         "('PAINT', 'Paint', 'L')"),
          QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP, GROUPDESCRIPTION) values ('FAB', 'Fabrication')"),
          QStringLiteral("insert into STEPNAMES (STEPNAME, STEPDESCRIPTION) values ('WELD', 'Weld the frame')"),
          QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('WIDGET', 'WELD', 10)")});
    bomLine("WIDGET", 10, "FITTER", 1, "Labour Code");
    bomLine("WIDGET", 20, "PAINT", 1, "Descriptor Code");
    // Brings the Lines page to the front first, as the rows of its grid are then clicked like a
    // user would, and returns the grid.
    const auto linesOf = [](TfrmBillsofMaterial *f) {
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        settle();
        return f->linesView(0);
    };
    const auto pick = [](ui::TGridDBTableView *view, const char *code) {
        EXPECT_TRUE(clickRowShowing(view, "LINECODE", QLatin1String(code))) << code;
    };
    // Types into a line edit or a memo. In a line edit the old text is selected and replaced. A
    // memo's text is not selected, so the keys are added at the cursor; the memos used here start
    // out empty.
    const auto typeInto = [](QWidget *edit, const QString &text) {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        QTest::keyClicks(edit, text);
        // Tab leaves a line; in a memo it would be typed.
        if (!qobject_cast<QPlainTextEdit *>(edit))
            QTest::keyClick(edit, Qt::Key_Tab);
        settle(3);
    };

    TfrmBillsofMaterial *f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *view = linesOf(f);
    ASSERT_NE(view, nullptr);
    auto *description = f->findChild<QLineEdit *>(QStringLiteral("edtLineDescription"));
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(f->linesPage(0)->isAncestorOf(description));
    // FITTER comes again after PAINT, so the test also sees the description locked once more after
    // it was open for a descriptor.
    const struct {
        const char *code;
        bool own;
    } types[] = {{"FITTER", false}, {"PAINT", true}, {"FITTER", false}};
    for (const auto &t : types) {
        pick(view, t.code);
        EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QLatin1String(t.code));
        EXPECT_EQ(description->isReadOnly(), !t.own) << t.code;
        // The column in the grid must agree with the editor under it, or a description locked in
        // one place could be changed in the other.
        EXPECT_EQ(view->columnByFieldName(QStringLiteral("LINEDESCRIPTION"))->readOnly, !t.own) << t.code;
    }

    // A step the routing does not have is refused, the line kept in edit.
    typeInto(f->findChild<QLineEdit *>(QStringLiteral("edtStepName")), QStringLiteral("bend"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Step does not exist"));
    EXPECT_TRUE(f->qryDetailLines_->isEditing());
    // Cancel asks first. Yes drops the refused line, so what follows starts from a dataset that is
    // not in edit.
    answer(QStringLiteral("Are you sure you wish to Cancel?"), ui::mrYes);
    f->acCancel->trigger();
    settle();
    ASSERT_FALSE(f->qryDetailLines_->isEditing());

    pick(view, "PAINT");
    typeInto(description, QStringLiteral("Gloss paint"));
    typeInto(f->findChild<QLineEdit *>(QStringLiteral("edtStepName")), QStringLiteral("weld"));
    typeInto(f->findChild<QLineEdit *>(QStringLiteral("edtAnalysisCode")), QStringLiteral("fab"));
    typeInto(f->findChild<QPlainTextEdit *>(QStringLiteral("memLineInstructions")), QStringLiteral("Two coats"));
    typeInto(f->findChild<QPlainTextEdit *>(QStringLiteral("memLineNotes")), QStringLiteral("Outdoor grade"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(f->qryDetailLines_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The step and the analysis group were typed in lower case and are stored as their own tables
    // spell them. The sequence 10 was never typed and came with the step.
    EXPECT_EQ(value(QStringLiteral("select LINEDESCRIPTION || '|' || STEPNAME || '|' || STEPSEQUENCE || '|' || "
                                   "ANALYSISCODE || '|' || LINEINSTRUCTIONS || '|' || LINENOTES from BOMLINES "
                                   "where LINECODE = 'PAINT'")),
              QStringLiteral("Gloss paint|WELD|10|FAB|Two coats|Outdoor grade"));

    // Shown again when the bill is opened afresh.
    f->close();
    settle();
    // The old form has to be destroyed, not just hidden, so that what is read next comes from the
    // database and not from fields that are still filled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = openBills(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    // The grid belonged to the form that is gone, so the pointer is fetched again from the new
    // one.
    view = linesOf(f);
    pick(view, "PAINT");
    EXPECT_EQ(f->findChild<QPlainTextEdit *>(QStringLiteral("memLineInstructions"))->toPlainText(),
              QStringLiteral("Two coats"));
    EXPECT_EQ(f->findChild<QPlainTextEdit *>(QStringLiteral("memLineNotes"))->toPlainText(),
              QStringLiteral("Outdoor grade"));

    // Related: the desktop's company assets, under its caption; no entry
    // shows a command's name.
    QAction *assets = nullptr;
    // A menu entry that starts with ac would be showing the name of its command in place of a
    // caption.
    for (QAction *entry : f->linksMenu()->actions()) {
        EXPECT_FALSE(entry->text().startsWith(QLatin1String("ac"))) << entry->text().toStdString();
        if (entry->text() == QLatin1String("Company Assets"))
            assets = entry;
    }
    ASSERT_NE(assets, nullptr);
    // Placeholders left open from before would spoil the count of one below, so they are removed
    // first.
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        delete p;
    assets->trigger();
    settle();
    // Opening the assets ends in a placeholder window here. It keeps the name of the routine that
    // was called, which shows where the menu entry leads.
    const QList<core::TfrmPlaceholder *> opened = core::OpenPlaceholders();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.constFirst()->routine(), QStringLiteral("ShowAssets"));
    EXPECT_EQ(opened.constFirst()->windowTitle(), QStringLiteral("Company Assets"));
    for (core::TfrmPlaceholder *p : opened)
        delete p;
}


// ------------------------------------------------------------ creation

class AssemblyCreationTest : public ProductionTest {
protected:
    // Adds what creating an order needs. WIDGET's bill is filed under WIDGET-STD and takes 4 BOLT
    // in step ASSEMBLE. LONE is an item without a bill, with a lead time of 3. GADGET is there for
    // a copy under another code.
    void SetUp() override
    {
        ProductionTest::SetUp();
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT', 'Bolt', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('GADGET', 'Gadget', 'BX')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, LEADTIME) values "
                             "('LONE', 'No bill', 'EA', 3)"),
              QStringLiteral("update SYSTEMMASTER set DEFAULTSTEPNAME='GENERAL'"),
              QStringLiteral("update ASSEMBLYRULES set SETUPUSED=0")});
        bill("WIDGET", "STD", "WIDGET-STD");
        // Two hours for one unit and no lead time, so an order for 10 takes 20 hours and starts on
        // the day it is required.
        exec(QStringLiteral("update BOMMASTER set ASSEMBLYLEADTIME=0, ASSEMBLYDURATION=2, ASSEMBLYDURATIONSCALE='Hours', "
                            "ASSEMBLYDURATIONPER=1 where ITEMCODE='WIDGET-STD'"));
        exec(QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION) values "
                            "('WIDGET-STD', 'ASSEMBLE', 10, 'Put together')"));
        bomLine("WIDGET-STD", 10, "BOLT", 4);
        // bomLine() writes lines without a step, so the step is added here. There is no condition
        // because this is the only bill line at this point.
        exec(QStringLiteral("update BOMLINES set STEPSEQUENCE=10, STEPNAME='ASSEMBLE', RUNORSETUP='Run'"));
        refreshReads();
    }

    // The answers a user would give in the dialog for an order from WIDGET's standard bill, dated
    // today. Tests change single fields from there.
    production::NewAssemblyAnswers fromBill(double qty, const QDate &required)
    {
        production::NewAssemblyAnswers a;
        a.ItemCode = QStringLiteral("WIDGET");
        a.Version = QStringLiteral("STD");
        a.Qty = qty;
        a.RequiredDate = required;
        a.OrderDate = QDate::currentDate();
        return a;
    }

    // Puts the order number into the SQL as a quoted text and returns the value. It is a plain
    // replacement of :N wherever it stands, so a parameter whose name begins with N must not be
    // used in these queries.
    QString of(const QString &number, const char *sql)
    {
        return value(QString::fromLatin1(sql).replace(QStringLiteral(":N"), QLatin1Char('\'') + number + QLatin1Char('\'')));
    }
};

TEST_F(AssemblyCreationTest, FromABillTheHeaderStepLineAndMainProduct)
{
    const QDate today = QDate::currentDate();
    // A Monday between 8 and 14 days ahead: from a Monday it adds 14 days, from a Sunday 8. The
    // date is far enough off not to be moved up to today, and starting on a Monday keeps the 20
    // hours clear of a weekend.
    const QDate monday = today.addDays(8 - today.dayOfWeek() + 7);
    const auto made = production::CreateAssemblyOrder(fromBill(10, monday));
    refreshReads();
    const QString n = made.OrderNumber;
    EXPECT_TRUE(n.startsWith(QLatin1String("AO")));
    EXPECT_NE(n, QStringLiteral("AO501")); // held already
    EXPECT_EQ(of(n, "select ORDERSTATUS || '|' || ASSEMBLYVERSION || '|' || SOURCETYPE || '|' || SOURCENAME || '|' || "
                    "cast(ORDERQTY as integer) || '|' || cast(ORDERDURATION as integer) || '|' || DURATIONSCALE "
                    "from ASSEMBLYHEADER where ORDERNUMBER=:N"),
              QStringLiteral("Open|STD|Manual|For Inventory|10|20|Hours"));
    // 20 working hours of 8 a day from Monday morning: Wednesday noon.
    EXPECT_EQ(of(n, "select ORDERSTARTDATE || ' ' || ORDERFINISHDATE from ASSEMBLYHEADER where ORDERNUMBER=:N"),
              monday.toString(Qt::ISODate) + QLatin1Char(' ') + monday.addDays(2).toString(Qt::ISODate));
    EXPECT_EQ(of(n, "select list(STEPSEQUENCE || ' ' || STEPNAME) from ASSEMBLYSTEPS where ORDERNUMBER=:N"),
              QStringLiteral("10 ASSEMBLE"));
    // Four bolts per unit make 40 for 10 units. The line also has the description of the step it
    // belongs to.
    EXPECT_EQ(of(n, "select list(LINECODE || ' ' || cast(ORDERQTY as integer) || ' ' || LINESTATUS || ' ' || "
                    "LINESTEPDESCRIPTION) from ASSEMBLYLINES where ORDERNUMBER=:N"),
              QStringLiteral("BOLT 40 Open Put together"));
    // Counts the line only if both of its links hold: to the new header, and to the bill line it
    // was made from.
    EXPECT_EQ(of(n, "select count(*) from ASSEMBLYLINES L join ASSEMBLYHEADER H on H.SYSUNIQUEID = L.HEADERSYSUNIQUEID "
                    "join BOMLINES B on B.SYSUNIQUEID = L.ORIGINALBOMLINEID where L.ORDERNUMBER=:N and "
                    "H.ORDERNUMBER=:N and B.LINECODE='BOLT'"),
              QStringLiteral("1"));
    EXPECT_EQ(of(n, "select list(OUTPUTCODE || ' ' || cast(OUTPUTQTY as integer)) from ASSEMBLYOUTPUTS where "
                    "ORDERNUMBER=:N and OUTPUTSTYLE='MainProduct'"),
              QStringLiteral("WIDGET 10"));
}

// A lead time of 5 days on an order due in 2 would start it three days ago, so it starts today.
// The duration is 2 hours for every 0 units; read as every 1 unit, it gives 20 hours for 10 and
// avoids a division by zero.
TEST_F(AssemblyCreationTest, StartNeverBeforeTodayAndAPerOfZeroCountsAsOne)
{
    exec(QStringLiteral("update BOMMASTER set ASSEMBLYDURATIONPER=0, ASSEMBLYLEADTIME=5 where ITEMCODE='WIDGET-STD'"));
    refreshReads();
    const QDate today = QDate::currentDate();
    const auto made = production::CreateAssemblyOrder(fromBill(10, today.addDays(2)), today);
    refreshReads();
    EXPECT_EQ(of(made.OrderNumber, "select ORDERSTARTDATE || '|' || cast(ORDERDURATION as integer) from ASSEMBLYHEADER "
                                   "where ORDERNUMBER=:N"),
              today.toString(Qt::ISODate) + QStringLiteral("|20"));
}

// Without a bill the lead time of the item itself counts: due in 10 days less 3 gives a start in
// 7. There is no duration, so the order finishes on the day it starts. Its only step takes the
// default name from the system settings and a description made from the item code.
TEST_F(AssemblyCreationTest, WithoutABillOneDefaultStepAndNoLines)
{
    production::NewAssemblyAnswers a;
    a.ItemCode = QStringLiteral("LONE");
    a.Qty = 2;
    a.RequiredDate = QDate::currentDate().addDays(10);
    const auto made = production::CreateAssemblyOrder(a);
    refreshReads();
    const QString start = QDate::currentDate().addDays(7).toString(Qt::ISODate);
    EXPECT_EQ(of(made.OrderNumber, "select ORDERSTARTDATE || '|' || ORDERFINISHDATE from ASSEMBLYHEADER where ORDERNUMBER=:N"),
              start + QLatin1Char('|') + start);
    EXPECT_EQ(of(made.OrderNumber, "select list(STEPSEQUENCE || ' ' || STEPNAME || ' ' || STEPDESCRIPTION) from "
                                   "ASSEMBLYSTEPS where ORDERNUMBER=:N"),
              QStringLiteral("10 GENERAL Assembly of LONE"));
    EXPECT_EQ(of(made.OrderNumber, "select count(*) from ASSEMBLYLINES where ORDERNUMBER=:N"), QStringLiteral("0"));
}

TEST_F(AssemblyCreationTest, ACopyIsScaledAndBelongsToTheNewHeader)
{
    // The source is an order for 10, which is then made to look half done: bolts issued, the line
    // closed and part of the by-product received. None of that progress may get into the copy.
    const auto source = production::CreateAssemblyOrder(fromBill(10, QDate::currentDate().addDays(14)));
    exec(QStringLiteral("insert into ASSEMBLYOUTPUTS (ORDERNUMBER, OUTPUTCODE, OUTPUTSTYLE, OUTPUTQTY, RECEIPTEDQTY) "
                        "values (:N, 'SCRAPMETAL', 'ByProduct', 4, 3)"),
         {{QStringLiteral("N"), source.OrderNumber}});
    exec(QStringLiteral("update ASSEMBLYLINES set LINESTATUS='Closed', TOTALISSUEDQTY=40 where ORDERNUMBER=:N"),
         {{QStringLiteral("N"), source.OrderNumber}});
    refreshReads();
    production::NewAssemblyAnswers a;
    a.CopyOrder = source.OrderNumber;
    a.CopyQty = 25;
    // The copy is to make another item, so the header and the main product must change to GADGET
    // with its description and unit.
    a.UseNewCode = true;
    a.NewItemCode = QStringLiteral("GADGET");
    const auto made = production::CreateAssemblyOrder(a);
    refreshReads();
    const QString n = made.OrderNumber;
    EXPECT_EQ(of(n, "select SOURCETYPE || '|' || SOURCEREFERENCE || '|' || ITEMCODE || '|' || ITEMDESCRIPTION || '|' || "
                    "ITEMUNIT || '|' || REQUIREDDATE from ASSEMBLYHEADER where ORDERNUMBER=:N"),
              QStringLiteral("Copied|") + source.OrderNumber + QStringLiteral("|GADGET|Gadget|BX|")
                  + QDate::currentDate().addDays(14).toString(Qt::ISODate));
    // From 10 to 25 the factor is 2.5, so 40 bolts become 100. The line is open again with nothing
    // issued, and it points to the new header. The trim removes the padding of 'mine'.
    EXPECT_EQ(of(n, "select list(LINECODE || ' ' || cast(ORDERQTY as integer) || ' ' || coalesce(LINESTATUS, '-') || ' ' "
                    "|| cast(coalesce(TOTALISSUEDQTY, 0) as integer) || ' ' || trim(iif(HEADERSYSUNIQUEID = (select "
                    "SYSUNIQUEID from ASSEMBLYHEADER where ORDERNUMBER=:N), 'mine', 'other'))) from ASSEMBLYLINES where "
                    "ORDERNUMBER=:N"),
              QStringLiteral("BOLT 100 Open 0 mine"));
    // The by-product is scaled from 4 to 10. The main product takes the new code and the new
    // quantity, and neither has anything received.
    EXPECT_EQ(of(n, "select list(OUTPUTSTYLE || ' ' || OUTPUTCODE || ' ' || cast(OUTPUTQTY as integer) || ' ' || "
                    "cast(coalesce(RECEIPTEDQTY, 0) as integer), ', ') from (select * from ASSEMBLYOUTPUTS where "
                    "ORDERNUMBER=:N order by OUTPUTSTYLE)"),
              QStringLiteral("ByProduct SCRAPMETAL 10 0, MainProduct GADGET 25 0"));
}

// Two ways to fail. A version that does not exist is refused, and a line is turned down by the
// database when part of the order is already written. Header and children are counted before, and
// again after both failures.
TEST_F(AssemblyCreationTest, ARefusalLeavesNothing)
{
    EXPECT_EQ(documents::CheckBOMVersion(QStringLiteral("WIDGET"), QStringLiteral("X9")),
              QStringLiteral("There is no Bill of Material version X9 for WIDGET"));
    const QString children = QStringLiteral("select (select count(*) from ASSEMBLYSTEPS) || ' ' || (select count(*) from "
                                            "ASSEMBLYLINES) || ' ' || (select count(*) from ASSEMBLYOUTPUTS) from RDB$DATABASE");
    const QString before = value(QStringLiteral("select count(*) from ASSEMBLYHEADER"));
    const QString childrenBefore = value(children);
    auto bad = fromBill(10, QDate::currentDate());
    bad.Version = QStringLiteral("X9");
    EXPECT_THROW(production::CreateAssemblyOrder(bad), core::RecordRefused);
    // A line the database refuses half way: no header, step, line or output.
    bomLine("WIDGET-STD", 20, "BAD", 1);
    bomLine("WIDGET-STD", 30, "BOLT", 1);
    // Puts the three lines on the one step there is. BAD is number 20, between two good lines, so
    // the failure comes in the middle.
    exec(QStringLiteral("update BOMLINES set STEPSEQUENCE=10"));
    // The constraint accepts the rows already present and makes the insert of BAD fail. It is
    // dropped at the end of the test.
    exec(QStringLiteral("alter table ASSEMBLYLINES add constraint ASSEMBLYLINES_NOTBAD check (LINECODE <> 'BAD')"));
    refreshReads();
    const qint64 drawn = value(QStringLiteral("select gen_id(ASSEMBLYORDERNO, 0) from RDB$DATABASE")).toLongLong();
    EXPECT_ANY_THROW(production::CreateAssemblyOrder(fromBill(10, QDate::currentDate())));
    refreshReads();
    EXPECT_EQ(value(QStringLiteral("select count(*) from ASSEMBLYHEADER")), before);
    EXPECT_EQ(value(children), childrenBefore);
    // A sequence is not rolled back with a transaction. Its higher value shows that the second
    // attempt had already drawn its number when it failed, and so that the unchanged counts are
    // the work of the rollback. A failed order leaves a gap in the numbers.
    EXPECT_GT(value(QStringLiteral("select gen_id(ASSEMBLYORDERNO, 0) from RDB$DATABASE")).toLongLong(), drawn);
    exec(QStringLiteral("alter table ASSEMBLYLINES drop constraint ASSEMBLYLINES_NOTBAD"));
}

// The bill's quantities as the procedure works them out.
TEST_F(AssemblyCreationTest, LineAndOutputQuantitiesOfTheProcedure)
{
    struct Case {
        double batch, perBatch, scrap;
        const char *runOrSetup;
        double orderQty;
        const char *expected;
    };
    // A batch of 3 with 1 piece gives 10 for 30 units. Four per unit with 10 % scrap give 44 for
    // 10. A setup line is needed once, so its 2 do not grow with the order. In the last case 10 /
    // 3 gives 3.3333; had the per-unit figure been cut to 0.3333 first, it would be 3.3330.
    const Case cases[] = {{3, 1, 0, "Run", 30, "10.0000"},
                          {1, 4, 10, "Run", 10, "44.0000"},
                          {1, 2, 0, "Setup", 10, "2.0000"},
                          {3, 1, 0, "Run", 10, "3.3333"}};
    // The procedure is called directly with made-up header ids and numbers, as no header row is
    // created. A number of its own for each case keeps the lines apart.
    int header = 9000;
    for (const Case &c : cases) {
        exec(QStringLiteral("update BOMMASTER set BATCHQTY=:B where ITEMCODE='WIDGET-STD'"), {{QStringLiteral("B"), c.batch}});
        exec(QStringLiteral("update BOMLINES set PERBATCHQTY=:P, LINESCRAPPERCENT=:S, RUNORSETUP=:R where ITEMCODE='WIDGET-STD'"),
             {{QStringLiteral("P"), c.perBatch}, {QStringLiteral("S"), c.scrap},
              {QStringLiteral("R"), QLatin1String(c.runOrSetup)}});
        const QString n = QStringLiteral("T%1").arg(++header);
        exec(QStringLiteral("execute procedure CREATE_ASSEMBLYLINESVERSION('WIDGET', 'STD', :Q, :H, :N)"),
             {{QStringLiteral("Q"), c.orderQty}, {QStringLiteral("H"), header}, {QStringLiteral("N"), n}});
        refreshReads();
        EXPECT_EQ(of(n, "select ORDERQTY from ASSEMBLYLINES where ORDERNUMBER=:N"), QLatin1String(c.expected))
            << c.batch << " " << c.perBatch << " " << c.runOrSetup;
    }
    exec(QStringLiteral("update BOMMASTER set BATCHQTY=2 where ITEMCODE='WIDGET-STD'"));
    exec(QStringLiteral("insert into BOMMULTIPLEOUTPUTS (ITEMCODE, OUTPUTCODE, OUTPUTBATCHQTY) values "
                        "('WIDGET-STD', 'SCRAPMETAL', 1)"));
    exec(QStringLiteral("execute procedure CREATE_ASSEMBLYLINESVERSION('WIDGET', 'STD', 10, 1, 'TOUT')"));
    refreshReads();
    // One piece per batch of 2 makes 5 for 10 units. An extra output of the bill is stored as a
    // by-product.
    EXPECT_EQ(of(QStringLiteral("TOUT"), "select cast(OUTPUTQTY as integer) || ' ' || OUTPUTSTYLE from ASSEMBLYOUTPUTS "
                                         "where ORDERNUMBER=:N"),
              QStringLiteral("5 ByProduct"));
}

TEST_F(AssemblyCreationTest, TheDialogRefusesAndAnswers)
{
    QStringList shownTexts;
    ui::setMessageAnswerer([&shownTexts](const ui::MessageRequest &r) {
        shownTexts << r.text;
        return ui::modalResultOf(r.defaultButton);
    });
    {
        production::TfrmNewAssemblyOrder d;
        d.show();
        settle(2);
        // With automatic numbering the number cannot be typed.
        EXPECT_FALSE(d.edtOrderNumber->isEnabled());
        d.edtItemCode->setFocus();
        QTest::keyClicks(d.edtItemCode, QStringLiteral("widget"));
        // Moving the focus on is what makes the dialog look up the code: it is put in upper case,
        // and the current version and its status are filled in.
        d.edtQty->setFocus();
        settle(2);
        EXPECT_EQ(d.edtItemCode->text(), QStringLiteral("WIDGET"));
        EXPECT_EQ(d.edtVersion->text(), QStringLiteral("STD"));
        EXPECT_EQ(d.lblVersionStatus->text(), QStringLiteral("Current"));
        // From here each call of Create lacks one thing: the version, then the order to copy, then
        // the item.
        d.edtVersion->clear();
        d.btnCreateClick();
        d.rbCopy->setChecked(true);
        d.btnCreateClick();
        d.edtItemCode->clear();
        d.rbFromBill->setChecked(true);
        d.btnCreateClick();
        d.edtItemCode->setFocus();
        QTest::keyClicks(d.edtItemCode, QStringLiteral("lone"));
        d.edtQty->setFocus();
        settle(2);
        // An item without a bill is allowed. The dialog says so and closes the version field, as
        // there is none to choose.
        EXPECT_FALSE(d.lblNoBill->isHidden());
        EXPECT_FALSE(d.edtVersion->isEnabled());
    }
    exec(QStringLiteral("update ASSEMBLYRULES set ORDERNUMBERING='Manual'"));
    refreshReads();
    {
        production::TfrmNewAssemblyOrder d;
        d.show();
        settle(2);
        // Numbered by hand, the dialog starts with the prefix in the field. The second attempt
        // below shows that blanks around a number are ignored when it is compared with the numbers
        // in use.
        EXPECT_EQ(d.edtOrderNumber->text(), QStringLiteral("AO"));
        d.edtOrderNumber->clear();
        d.btnCreateClick();
        d.edtOrderNumber->setFocus();
        QTest::keyClicks(d.edtOrderNumber, QStringLiteral(" AO501 "));
        d.btnCreateClick();
    }
    // One message for each call of Create, in order, over both dialogs. The lookups in between
    // must not have shown any.
    EXPECT_EQ(shownTexts, (QStringList{QStringLiteral("Please select a Version"),
                                       QStringLiteral("Please select an Order to copy"),
                                       QStringLiteral("Please select an Item Code"),
                                       QStringLiteral("Please enter an Order Number"),
                                       QStringLiteral("Sorry, this Assembly Number exists")}));
}

TEST_F(AssemblyCreationTest, AddOnTheScreenCreatesTheOrderThroughTheDialog)
{
    TfrmAssemblyOrders *f = openOrders();
    ASSERT_NE(f, nullptr);
    const QDate required = QDate::currentDate().addDays(9);
    bool filled = false;
    // The dialog is modal and the call that opens it does not return until it is closed, so the
    // typing is left to a timer that fires while the dialog runs its own event loop. If it is not
    // up by then, the function does nothing and the flag stays false.
    QTimer::singleShot(50, [&filled, required] {
        auto *d = qobject_cast<production::TfrmNewAssemblyOrder *>(QApplication::activeModalWidget());
        if (!d)
            return;
        d->edtItemCode->setFocus();
        QTest::keyClicks(d->edtItemCode, QStringLiteral("widget"));
        d->edtQty->setFocus();
        d->edtQty->selectAll();
        QTest::keyClicks(d->edtQty, QStringLiteral("10"));
        d->edtRequiredDate->setDate(required);
        QCoreApplication::processEvents();
        filled = d->edtVersion->text() == QLatin1String("STD");
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    });
    f->acAdd->trigger();
    settle();
    EXPECT_TRUE(filled);
    EXPECT_NE(lastMessageText(), QStringLiteral("Assembly order creation is not available yet"));
    // The orders made by the fixture were inserted without a source type, so the one created
    // through the dialog is picked out by Manual.
    const QString n = value(QStringLiteral("select max(ORDERNUMBER) from ASSEMBLYHEADER where SOURCETYPE='Manual'"));
    EXPECT_EQ(of(n, "select ITEMCODE || ' ' || ASSEMBLYVERSION || ' ' || cast(ORDERQTY as integer) || ' ' || REQUIREDDATE "
                    "from ASSEMBLYHEADER where ORDERNUMBER=:N"),
              QStringLiteral("WIDGET STD 10 ") + required.toString(Qt::ISODate));
    EXPECT_EQ(of(n, "select list(LINECODE || ' ' || cast(ORDERQTY as integer)) from ASSEMBLYLINES where ORDERNUMBER=:N"),
              QStringLiteral("BOLT 40"));
    // After creating, the screen must show the new order. The answers are also kept in the shared
    // state, which is why the fixture empties it.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->currentOrderNumber(), n);
    EXPECT_EQ(production::assemblyOrderState().NewOrder.ItemCode, QStringLiteral("WIDGET"));
}

// Numbered by hand with prefix "MO": the dialog opens in the number after
// the prefix, so "55" typed makes MO55; its caption shows whole beside a
// title bar's icon and its three buttons.
TEST_F(AssemblyCreationTest, AManualNumberTypedOnFromThePrefixAndTheWholeTitle)
{
    exec(QStringLiteral("update ASSEMBLYRULES set ORDERNUMBERING='Manual', ORDERNUMBERPREFIX='MO'"));
    refreshReads();
    TfrmAssemblyOrders *f = openOrders();
    ASSERT_NE(f, nullptr);
    // Starts with a text that no selection would give, so a dialog that was never reached is told
    // apart from one with nothing selected.
    QString typedNumber, selected = QStringLiteral("-");
    int width = 0, titleNeeds = 0;
    bool inside = false;
    QTimer::singleShot(50, [&] {
        auto *d = qobject_cast<production::TfrmNewAssemblyOrder *>(QApplication::activeModalWidget());
        if (!d)
            return;
        QFont title = d->font();
        title.setBold(true);
        // The icon and the minimise, maximise and close buttons of a title
        // bar take some 170 pixels beside the caption.
        titleNeeds = QFontMetrics(title).horizontalAdvance(d->windowTitle()) + 170;
        width = d->frameGeometry().width();
        inside = d->screen()->availableGeometry().contains(d->frameGeometry());
        selected = d->edtOrderNumber->selectedText();
        // The keys go to whatever has the focus, not to the number field by name. The number
        // becomes MO55 only if the dialog opened in that field with the cursor behind the prefix.
        // With the prefix selected, the typing would have replaced it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("55"));
        typedNumber = d->edtOrderNumber->text();
        d->edtItemCode->setFocus();
        QTest::keyClicks(d->edtItemCode, QStringLiteral("widget"));
        d->edtQty->setFocus();
        QCoreApplication::processEvents();
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    });
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(selected, QString());
    EXPECT_EQ(typedNumber, QStringLiteral("MO55"));
    EXPECT_EQ(of(QStringLiteral("MO55"), "select ITEMCODE from ASSEMBLYHEADER where ORDERNUMBER=:N"),
              QStringLiteral("WIDGET"));
    EXPECT_GE(width, titleNeeds);
    EXPECT_TRUE(inside);
}

TEST_F(AssemblyCreationTest, RoutingStepsAndResourcesStayOnThisOrder)
{
    exec(QStringLiteral("insert into STEPNAMES (STEPNAME, STEPDESCRIPTION, DEPARTMENTCODE) values ('PAINT', 'Spray paint', "
                        "'FINISH')"));
    const auto made = production::CreateAssemblyOrder(fromBill(1, QDate::currentDate()));
    // The order has ASSEMBLE at 10 from its bill and now WELD at 30. CUT is given to another order
    // only, so that it can be offered or accepted here by mistake alone.
    exec(QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME) values (:N, 30, 'WELD')"),
         {{QStringLiteral("N"), made.OrderNumber}});
    exec(QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME) values ('AO300', 10, 'CUT')"));
    refreshReads();
    TfrmAssemblyOrders *f = openOrders(made.OrderNumber);
    ASSERT_NE(f, nullptr);
    settle();
    ASSERT_EQ(f->currentOrderNumber(), made.OrderNumber);
    f->qrySteps_->append();
    // Ten past the last step, 30, and not the gap at 20.
    EXPECT_EQ(f->qrySteps_->fieldByName(QStringLiteral("STEPSEQUENCE")).asString(), QStringLiteral("40"));
    EXPECT_EQ(f->qrySteps_->fieldByName(QStringLiteral("STEPSTATUS")).asString(), QStringLiteral("Planned"));
    // Naming the step brings its description and department from the step names at once, before
    // the record is saved.
    f->qrySteps_->fieldByName(QStringLiteral("STEPNAME")).setValue(QStringLiteral("PAINT"));
    EXPECT_EQ(f->qrySteps_->fieldByName(QStringLiteral("STEPDESCRIPTION")).asString(), QStringLiteral("Spray paint"));
    EXPECT_EQ(f->qrySteps_->fieldByName(QStringLiteral("DEPARTMENTCODE")).asString(), QStringLiteral("FINISH"));
    f->qrySteps_->post();

    // A new resource goes on the first step of the order and starts as an asset.
    f->qryResources_->append();
    EXPECT_EQ(f->qryResources_->fieldByName(QStringLiteral("STEPNAME")).asString(), QStringLiteral("ASSEMBLE"));
    EXPECT_EQ(f->qryResources_->fieldByName(QStringLiteral("STEPSEQUENCE")).asString(), QStringLiteral("10"));
    EXPECT_EQ(f->qryResources_->fieldByName(QStringLiteral("RESOURCETYPE")).asString(), QStringLiteral("Asset"));
    f->qryResources_->fieldByName(QStringLiteral("RESOURCENAME")).setValue(QStringLiteral("PRESS"));
    // A name chosen among the assets means nothing among the employees, so changing the type
    // empties it. The number of the list behind the name column changes too, and must be the one
    // AssemblyResourceLookup() gives for the type.
    f->qryResources_->fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Employee"));
    EXPECT_EQ(f->qryResources_->fieldByName(QStringLiteral("RESOURCENAME")).asString(), QString());
    EXPECT_EQ(production::AssemblyResourceLookup(QStringLiteral("Employee")), 1040);
    EXPECT_EQ(production::AssemblyResourceLookup(QStringLiteral("Asset")), 1052);
    auto *resources = f->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewResources"));
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->columnByFieldName(QStringLiteral("RESOURCENAME"))->tag(), 1040);
    // "Select a Step" offers this order's steps, not another order's CUT.
    QStringList offered;
    // Reads what the list offers while it is open and then cancels, so the call that opened it
    // returns an empty text.
    lookuptest::onNextModal([&offered](QWidget *) {
        common::TfrmqryLookup *d = common::frmqryLookup();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Select a Step"));
        db::SqlDataSet *rows = d->qrySearch_;
        for (rows->first(); !rows->eof(); rows->next())
            offered << rows->fieldByName(QStringLiteral("STEPNAME")).asString();
        d->btnCancel->click();
    });
    EXPECT_EQ(production::PickAssemblyOrderStep(made.OrderNumber), QString());
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ASSEMBLE"), QStringLiteral("PAINT"), QStringLiteral("WELD")}));
    f->qryResources_->fieldByName(QStringLiteral("RESOURCENAME")).setValue(QStringLiteral("ANNA"));
    // CUT is a step, but of another order. Posting is refused, and the record stays in edit with
    // the wrong name still in it for the user to correct.
    f->qryResources_->fieldByName(QStringLiteral("STEPNAME")).setValue(QStringLiteral("CUT"));
    EXPECT_THROW(f->qryResources_->post(), core::RecordRefused);
    EXPECT_TRUE(f->qryResources_->isEditing());
    EXPECT_EQ(f->qryResources_->fieldByName(QStringLiteral("STEPNAME")).asString(), QStringLiteral("CUT"));
    // Accepted in any letter case. The stored row has the spelling of the order's step and its
    // sequence 30, not the 10 the record started with.
    f->qryResources_->fieldByName(QStringLiteral("STEPNAME")).setValue(QStringLiteral("weld"));
    f->qryResources_->post();
    settle();
    refreshReads();
    EXPECT_EQ(of(made.OrderNumber, "select list(STEPSEQUENCE || ' ' || STEPNAME || ' ' || RESOURCETYPE || ' ' || "
                                   "RESOURCENAME) from ASSEMBLYRESOURCES where ORDERNUMBER=:N"),
              QStringLiteral("30 WELD Employee ANNA"));
    EXPECT_EQ(of(made.OrderNumber, "select list(STEPSEQUENCE || ' ' || STEPNAME || ' ' || STEPDESCRIPTION) from "
                                   "ASSEMBLYSTEPS where ORDERNUMBER=:N and STEPNAME='PAINT'"),
              QStringLiteral("40 PAINT Spray paint"));
    // The search for a step is limited to the order as well, not only the list shown to the user.
    EXPECT_EQ(production::FindAssemblyOrderStep(made.OrderNumber, QStringLiteral("CUT")), QString());
}

// ------------------------------------------------------------ the Lines page

class AssemblyLinesTest : public ProductionTest {
protected:
    // Gives AO501 two steps, stored with the later one first, and two lines in the step ASSEMBLE,
    // numbered 10 and 30. The default line type is Descriptor, so that it can be told from the
    // item type used when the rules name none. SCANME has a bar code, stock and notes for the
    // scanning part.
    void SetUp() override
    {
        ProductionTest::SetUp();
        rows({QStringLiteral("update ASSEMBLYRULES set DEFAULTORDERLINETYPE='Descriptor', STEPSUSED=1"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMBARCODE, ONHANDQTY, "
                             "AVAILABLEQTY, ASSEMBLYNOTES) values ('SCANME', 'Scanned part', 'EA', '9400123', 12, 10, "
                             "'Fit first')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values "
                             "('FITTER', 'Fitting', 'HR')"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME) values ('AO501', 20, 'CUT')"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME) values ('AO501', 10, "
                             "'ASSEMBLE')")});
        line("AO501", 10, "BOLT-M8");
        line("AO501", 30, "BOLT-M8");
        // Without a condition, as the two lines just added are the only ones there are.
        exec(QStringLiteral("update ASSEMBLYLINES set STEPNAME='ASSEMBLE', STEPSEQUENCE=10"));
        refreshReads();
    }

    // Opens AO501 on its Lines page, or returns nullptr when the screen did not come up.
    TfrmAssemblyOrders *linesOf501()
    {
        TfrmAssemblyOrders *f = openOrders(QStringLiteral("AO501"));
        if (!f)
            return nullptr;
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }

    // Moves the focus to the quantity. The field typed into before is left by this, which is when
    // the screen checks it and takes it over; type() alone does not do that.
    static void leave(TfrmAssemblyOrders *f)
    {
        if (auto *qty = f->findChild<QLineEdit *>(QStringLiteral("edtLineOrderQty")))
            qty->setFocus();
        settle(3);
    }
};

// The type of a line decides which list its code is picked from and which parts of the line editor
// are shown. Labour lines have schedule information and no source; items and descriptors are the
// other way round.
TEST(AssemblyLineRules, TypesLookupsAndCaption)
{
    struct Case {
        const char *type;
        int lookup;
        bool unit, source, schedule;
    };
    const Case cases[] = {{"Item Code", 1004, true, true, false},
                          {"Descriptor Code", 1047, false, true, false},
                          {"Labour Code", 1063, false, false, true}};
    for (const Case &c : cases) {
        const production::AssemblyLineTypeLayout l = production::AssemblyLineLayout(QLatin1String(c.type));
        EXPECT_EQ(production::AssemblyLineCodeLookup(QLatin1String(c.type)), c.lookup) << c.type;
        EXPECT_EQ(l.UnitLookup, c.unit) << c.type;
        EXPECT_EQ(l.LineSource, c.source) << c.type;
        EXPECT_EQ(l.ScheduleInfo, c.schedule) << c.type;
    }
    // The rules may hold the short word or the full type, and both are understood. With nothing
    // set, a line is an item line.
    EXPECT_EQ(production::AssemblyLineTypeOf(QStringLiteral("Descriptor")), QStringLiteral("Descriptor Code"));
    EXPECT_EQ(production::AssemblyLineTypeOf(QStringLiteral("Labour Code")), QStringLiteral("Labour Code"));
    EXPECT_EQ(production::AssemblyLineTypeOf(QString()), QStringLiteral("Item Code"));
    // Trailing zeros are dropped, so 12.0000 shows as 12 and 10.5000 as 10.5. A tiny amount that
    // arrives with an exponent is written out in full.
    EXPECT_EQ(production::AssemblyStockCaption(QStringLiteral("12"), 12, QStringLiteral("10"), QStringLiteral("EA")),
              QStringLiteral("Stock ( 12 / Avail 10 EA )"));
    EXPECT_EQ(production::AssemblyStockCaption(QStringLiteral("12.0000"), 12, QStringLiteral("10.5000"), QStringLiteral("EA")),
              QStringLiteral("Stock ( 12 / Avail 10.5 EA )"));
    EXPECT_EQ(production::AssemblyStockCaption(QStringLiteral("1.5E-5"), 1.5e-5, QStringLiteral("0"), QStringLiteral("EA")),
              QStringLiteral("Stock ( 0.000015 / Avail 0 EA )"));
}

TEST_F(AssemblyLinesTest, ANewLineTakesTheFirstStepTheNextNumberAndTheRulesType)
{
    TfrmAssemblyOrders *f = linesOf501();
    ASSERT_NE(f, nullptr);
    f->acAdd->trigger();
    settle();
    db::SqlDataSet *l = f->qryDetailLines_;
    ASSERT_EQ(l->state(), db::DataSetState::Insert);
    const auto text = [l](const char *field) { return l->fieldByName(QLatin1String(field)).asString(); };
    EXPECT_EQ(text("STEPNAME") + QLatin1Char(' ') + text("STEPSEQUENCE") + QLatin1Char(' ') + text("LINENUMBER"),
              QStringLiteral("ASSEMBLE 10 40"));
    EXPECT_EQ(text("CODETYPE"), QStringLiteral("Descriptor Code"));
    EXPECT_EQ(l->fieldByName(QStringLiteral("ORDERQTY")).asDouble(), 1.0);
    EXPECT_EQ(l->fieldByName(QStringLiteral("SCHEDULEFACTOR")).asDouble(), 100.0);

    // An item line refuses a code no item has, and a line without a code.
    l->fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
    ui::clearShownMessages();
    // The code is checked on leaving the field, before any Save.
    type(f, "edtCode", QStringLiteral("NOPE"));
    leave(f);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Sorry - This Item Code does not exist")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(f->Lines, nullptr);
    // Empties the edit and the field behind it, so that the refused code cannot come back from
    // either of them when the line is saved.
    f->Lines->edtCode->setText(QString());
    l->fieldByName(QStringLiteral("LINECODE")).setValue(QVariant());
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Please select a code")));
    EXPECT_TRUE(l->isEditing());

    // Scanned: an item known only by its own bar code, with its unit,
    // description and instructions; the bar shows its stock.
    lookuptest::onNextModal([](QWidget *prompt) {
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Bar Code"));
        auto *edit = prompt->findChild<QLineEdit *>(QStringLiteral("edtBarcode"));
        QTest::keyClicks(edit, QStringLiteral("9400123"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // This button asks for a bar code in a small modal window, so the handler that types into it
    // had to be registered beforehand.
    f->Lines->edtCode->clickButton(1);
    settle();
    // The bar code leads to the item's code, unit and description. The line's notes are filled
    // from the item's assembly notes.
    EXPECT_EQ(text("LINECODE") + QLatin1Char('|') + text("LINEUNIT") + QLatin1Char('|') + text("LINEDESCRIPTION") +
                  QLatin1Char('|') + text("LINENOTES"),
              QStringLiteral("SCANME|EA|Scanned part|Fit first"));
    EXPECT_EQ(f->Lines->btnStock->text(), QStringLiteral("Stock ( 12 / Avail 10 EA )"));
    EXPECT_FALSE(f->Lines->btnStock->isHidden());
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(l->isEditing()) << lastMessageText().toStdString();
    // The line was first of the default type and refused twice. It is stored once, as an item line
    // with the quantity of 1 it started with.
    EXPECT_EQ(value(QStringLiteral("select STEPNAME || ' ' || STEPSEQUENCE || ' ' || CODETYPE || ' ' || LINECODE || ' ' "
                                   "|| cast(ORDERQTY as integer) from ASSEMBLYLINES where LINENUMBER=40")),
              QStringLiteral("ASSEMBLE 10 Item Code SCANME 1"));
}

TEST_F(AssemblyLinesTest, ALineMovedToAnotherStepIsSortedAgainAndStaysFocused)
{
    TfrmAssemblyOrders *f = linesOf501();
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *l = f->qryDetailLines_;
    ASSERT_TRUE(l->locate(QStringLiteral("LINENUMBER"), 10));
    // The line is remembered by its key, because its place in the dataset changes when the step
    // does.
    const QVariant key = l->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    type(f, "edtStepName", QStringLiteral("CUT"));
    leave(f);
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(l->isEditing()) << lastMessageText().toStdString();
    // Checked before the walk below, which moves the current record.
    EXPECT_EQ(l->fieldByName(QStringLiteral("SYSUNIQUEID")).value(), key);
    QStringList order;
    for (l->first(); !l->eof(); l->next())
        order << l->fieldByName(QStringLiteral("STEPNAME")).asString() + QLatin1Char(' ')
                     + l->fieldByName(QStringLiteral("LINENUMBER")).asString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("ASSEMBLE 30"), QStringLiteral("CUT 10")}));
    EXPECT_EQ(value(QStringLiteral("select STEPSEQUENCE from ASSEMBLYLINES where LINENUMBER=10")), QStringLiteral("20"));
}

TEST_F(AssemblyLinesTest, ALabourLineShowsScheduleInfoAndNoLineSource)
{
    TfrmAssemblyOrders *f = linesOf501();
    ASSERT_NE(f, nullptr);
    QTabWidget *entry = f->lineEntryPages();
    ASSERT_NE(entry, nullptr);
    // Tells whether a page's tab is shown. A page that does not exist counts as not shown, so the
    // checks for true also prove that it is there.
    const auto tabShown = [entry](const char *name) {
        QWidget *page = entry->findChild<QWidget *>(QLatin1String(name));
        return page && entry->isTabVisible(entry->indexOf(page));
    };
    EXPECT_TRUE(tabShown("tsLineSource"));
    EXPECT_FALSE(tabShown("tsScheduleInfo"));
    db::SqlDataSet *l = f->qryDetailLines_;
    l->edit();
    // Changing the type switches the tabs straight away, without saving or leaving the line.
    l->fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Labour Code"));
    settle(2);
    // The item's code, unit and description went with the old type.
    EXPECT_TRUE(l->fieldByName(QStringLiteral("LINECODE")).isNull());
    EXPECT_TRUE(l->fieldByName(QStringLiteral("LINEUNIT")).isNull());
    EXPECT_TRUE(tabShown("tsScheduleInfo"));
    EXPECT_FALSE(tabShown("tsLineSource"));
    // The code is now looked up among the labour codes: typed in lower case, it takes the master's
    // spelling and unit.
    type(f, "edtCode", QStringLiteral("fitter"));
    leave(f);
    EXPECT_EQ(l->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("FITTER"));
    EXPECT_EQ(l->fieldByName(QStringLiteral("LINEUNIT")).asString(), QStringLiteral("HR"));
}

} // namespace

