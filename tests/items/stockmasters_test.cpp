// The stock masters driven as a user drives them: warehouses checked in
// order with their site name following where they are, their category rows
// and the delete that stock refuses; routing templates whose step names
// bring their details and whose resources stay with their own template and
// step; matrix dimensions numbering their values, matrices refusing a
// style twice, and the cell a batch entry looks up.
#include "itemstest.h"

#include "core/maindm.h"
#include "items/frmmatrices.h"
#include "items/frmmatrixdimensions.h"
#include "items/frmroutingtemplates.h"
#include "items/frmwarehouses.h"
#include "items/itemservices.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>

namespace {

using namespace items;

// Fixture for the stock master screens: it seeds three items and one warehouse, MAIN, with one
// location, and offers helpers that act through actions, keys and widgets. The tests read their
// results back with committed(), so a value counts as saved only once it is in the database. Row
// counts in the tests build on this seed: one warehouse is there before any screen is opened.
class StockMastersTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0"));
        // BOLT-M8Z alone is kept in PCE, the others in EA. The matrix tests rely on the
        // difference: a line or lookup that answers PCE must have taken its unit from this item.
        for (const char *item : {"BOLT-M8", "NUT-M8", "BOLT-M8Z"})
            exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                                "values (:C, :C, :U, 'Active')"),
                 {{QStringLiteral("C"), QLatin1String(item)},
                  {QStringLiteral("U"), QLatin1String(item) == QLatin1String("BOLT-M8Z") ? "PCE" : "EA"}});
        exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, WAREHOUSEDESCRIPTION) "
                            "values ('MAIN', 'Head Office', 'Main warehouse')"));
        // Gives MAIN the location that the stock transaction of the delete test names, and one of
        // the two things for which its delete is refused.
        exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"));
        freshReads();
        ui::clearShownMessages();
    }

    // Commits the module's shared read transaction, with retaining, when one is running and
    // otherwise does nothing. The fixtures and tests call it after inserting rows directly and
    // before a screen or lookup has to read them; keep that order when adding seed rows.
    static void freshReads()
    {
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }

    // Opens a screen the way the main menu does, by triggering its named action, then looks among
    // the top-level widgets for a visible form of the wanted class. Returns null when none is
    // found, so callers assert the result first. The action name must exist in MainActions, as the
    // result of find is used directly.
    template <class Form> Form *open(const char *action)
    {
        // The search starts once trigger() has returned, so this works for screens that are shown
        // without blocking, not for modal ones.
        core::dmModule()->MainActions->find(QLatin1String(action))->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Form *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Replaces the whole text of a line edit by key strokes, so the edit's own input handling
    // takes part, unlike with setText. ASSERT_NE leaves only this helper: after a wrong name the
    // failure is recorded and the calling test goes on.
    static void type(QWidget *f, const char *name, const QString &text)
    {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        // Without the selection the keys would be added to what is there. Tests type into the same
        // edit twice: after "kitting" is refused, "BAGGING" has to stand alone.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    static QString text(QWidget *f, const char *name)
    {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        return edit ? edit->text() : QStringLiteral("<none>");
    }

    // A word of a combo chosen as the user chooses it.
    static void choose(QComboBox *combo, const QString &word)
    {
        // A word the combo does not offer gives index -1, which clears the selection, so pass the
        // words exactly as listed.
        combo->setCurrentIndex(combo->findText(word));
        // Qt emits textActivated only for a choice made by the user, not for setCurrentIndex, so
        // handlers bound to it would not run without this line.
        emit combo->textActivated(word);
        QCoreApplication::processEvents();
    }

    // Sends F6 to the form itself and reports nothing back. A refused save shows in the dataset,
    // which stays in Insert, and in lastMessageText(); a successful one leaves it in Browse.
    static void save(QWidget *f)
    {
        QTest::keyClick(f, Qt::Key_F6);
        QCoreApplication::processEvents();
    }
};

// Fills one more field before each save, so each refusal names the next missing one: code, then
// description, then site name. The same screen is then taken through Customer and Supplier to see
// the site name cleared and its lookup exchanged.
TEST_F(StockMastersTest, AWarehouseIsCheckedInOrderAndItsSiteNameFollowsWhereItIs)
{
    auto *f = open<TfrmWarehouses>("acWarehouses");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Warehouses"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("edtWarehouseCode"))->hasFocus());
    // The default is set at the insert. The test never touches this field again, and the 0 in the
    // stored row below comes from here.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("EXCLUDEFROMREORDERING")).asBool(), false);

    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Warehouse Code"));
    type(f, "edtWarehouseCode", QStringLiteral("BRANCH2"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Warehouse Description"));
    // A refused save must leave what was typed in the edit, so the user only adds what is missing.
    EXPECT_EQ(text(f, "edtWarehouseCode"), QStringLiteral("BRANCH2"));
    type(f, "edtDescription", QStringLiteral("Branch store"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Site Name for this Warehouse"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // The one row is MAIN from SetUp; three refused saves have written nothing.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from WAREHOUSEMASTER")).toInt(), 1);

    auto *siteName = f->findChild<ui::TButtonEdit *>(QStringLiteral("edtSiteName"));
    ASSERT_TRUE(siteName);
    // The tag of the edit follows where the warehouse is: 1018 at first, 1015 after Customer and
    // 1001 after Supplier.
    EXPECT_EQ(siteName->tag(), 1018);
    // Set beforehand so that the clearing can be seen. With the field still empty, the check after
    // choosing Customer would pass even if nothing were cleared.
    f->qryMasterEntry_->fieldByName(QStringLiteral("SITENAME")).setValue(QStringLiteral("Branch"));
    // Held at a customer's: the site's name means nothing there.
    auto *where = f->findChild<QComboBox *>(QStringLiteral("cbxSiteOrExternal"));
    ASSERT_TRUE(where);
    choose(where, QStringLiteral("Customer"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SITEOREXTERNAL")).asString(), QStringLiteral("Customer"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SITENAME")).asString(), QString());
    EXPECT_EQ(siteName->tag(), 1015);
    // The clearing leaves the warehouse without a site name, and the same check refuses it: a
    // place at a customer's needs a name as well.
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Site Name for this Warehouse"));

    f->qryMasterEntry_->fieldByName(QStringLiteral("SITENAME")).setValue(QStringLiteral("Harbour Marine"));
    f->qryMasterEntry_->fieldByName(QStringLiteral("COSTCENTRECODE")).setValue(QStringLiteral("1400"));
    save(f);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // The code is the key of the stored row, so it can be typed during an insert but no longer
    // once the row is saved.
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtWarehouseCode"))->isEnabled());
    // Joining with || gives null as soon as one part is null, so this single comparison also shows
    // that all four columns were written.
    EXPECT_EQ(committed(QStringLiteral("select SITEOREXTERNAL || '|' || SITENAME || '|' || EXCLUDEFROMREORDERING || '|' "
                                       "|| COSTCENTRECODE from WAREHOUSEMASTER where WAREHOUSECODE = 'BRANCH2'"))
                  .toString(),
              QStringLiteral("Customer|Harbour Marine|0|1400"));
    // The supplier's lookup for a supplier's premises.
    choose(where, QStringLiteral("Supplier"));
    EXPECT_EQ(siteName->tag(), 1001);
    f->close();
}

// Sets two warehouses against each other. SPARE has nothing but a category row, which does not
// hold it back and goes with it; MAIN has a location and stock and must survive both the screen's
// delete and a direct one.
TEST_F(StockMastersTest, AWarehouseWithStockStaysAndOneWithoutTakesItsCategoryRows)
{
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, WAREHOUSEDESCRIPTION) "
                        "values ('SPARE', 'Head Office', 'Spare room')"));
    // Stock is entered as a transaction of 10 EA in MAIN at A1. Item, warehouse and location all
    // come from SetUp.
    exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, "
                        "ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST) values "
                        "('ADJUSTMENT', 'ADD', 'Opening', current_date, 'BOLT-M8', 'MAIN', 'A1', 'EA', 10, 0.18)"));
    freshReads();
    auto *f = open<TfrmWarehouses>("acWarehouses");
    ASSERT_TRUE(f);

    // A category row of SPARE, added on its Categories page.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("WAREHOUSECODE"), QStringLiteral("SPARE")));
    // The order matters: the list row is located first, then the entry page is shown, then the
    // lines page. The lines belong to the row the list stands on, which the title of the group box
    // confirms.
    f->showEntryPage();
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    ASSERT_EQ(f->linesPageShown(), 0);
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbCategories"))->title(), QStringLiteral("Warehouse Code: SPARE"));
    // Add acts on the page in front. Here it starts a category row, while F5 on the freshly opened
    // screen starts a warehouse.
    f->acAdd->trigger();
    ASSERT_EQ(f->qryCategories_->state(), db::DataSetState::Insert);
    f->qryCategories_->fieldByName(QStringLiteral("CATEGORY")).setValue(QStringLiteral("FASTENERS"));
    f->qryCategories_->fieldByName(QStringLiteral("INVENTORYCOUNT")).setValue(QStringLiteral("5150"));
    // The test sets no WAREHOUSECODE on the category row; the SPARE read back below was filled in
    // by the screen from its warehouse.
    save(f);
    EXPECT_EQ(committed(QStringLiteral("select WAREHOUSECODE || '|' || INVENTORYCOUNT from WAREHOUSECATEGORYMAP "
                                       "where CATEGORY = 'FASTENERS'"))
                  .toString(),
              QStringLiteral("SPARE|5150"));

    // MAIN has a location and stock: refused, nothing deleted.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("WAREHOUSECODE"), QStringLiteral("MAIN")));
    // Delete is offered for MAIN too. The refusal comes when it is triggered, with a message, and
    // not through a disabled action.
    ASSERT_TRUE(f->acDelete->isEnabled());
    f->acDelete->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("This Warehouse has locations or stock and cannot be deleted"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from WAREHOUSEMASTER where WAREHOUSECODE = 'MAIN'")).toInt(), 1);

    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("WAREHOUSECODE"), QStringLiteral("SPARE")));
    f->acDelete->trigger();
    QCoreApplication::processEvents();
    // SPARE is gone although it had a category row. The next count runs over the whole map table,
    // which held only that row, so 0 shows that it went along.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from WAREHOUSEMASTER where WAREHOUSECODE = 'SPARE'")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from WAREHOUSECATEGORYMAP")).toInt(), 0);
    f->close();

    // The database refuses it whoever asks.
    EXPECT_ANY_THROW(exec(QStringLiteral("delete from WAREHOUSEMASTER where WAREHOUSECODE = 'MAIN'")));
}

// Adds two templates that agree in step name and sequence and differ only in their resource.
// Resources selected by step alone, without the template's code, would mix SAM and PRESS1, and the
// tests would see it.
class RoutingTemplatesTest : public StockMastersTest {
protected:
    void SetUp() override
    {
        StockMastersTest::SetUp();
        // The description and department here differ from those of the seeded steps, which say
        // 'Assemble' and have no department, so details brought by the step name can be told from
        // any others.
        exec(QStringLiteral("insert into STEPNAMES (STEPNAME, STEPDESCRIPTION, DEPARTMENTCODE, STEPSTATUS) "
                            "values ('ASSEMBLE', 'Assemble and bag', 'PACK', 'Active')"));
        // Each pass inserts from the top down, template, step, resource, since each row names the
        // one above it. The first pass gives KITTING / ASSEMBLE / 10 / SAM, the second PACKING /
        // ASSEMBLE / 10 / PRESS1.
        for (const auto &[code, resource, type] : {std::tuple{"KITTING", "SAM", "Employee"},
                                                   std::tuple{"PACKING", "PRESS1", "Asset"}}) {
            const QVariantMap p{{QStringLiteral("C"), QLatin1String(code)}};
            exec(QStringLiteral("insert into ROUTINGMASTER (ROUTINGCODE, ROUTINGDESCRIPTION) values (:C, :C)"), p);
            exec(QStringLiteral("insert into ROUTINGSTEPS (ROUTINGCODE, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION) "
                                "values (:C, 'ASSEMBLE', 10, 'Assemble')"), p);
            exec(QStringLiteral("insert into ROUTINGRESOURCES (ROUTINGCODE, STEPNAME, STEPSEQUENCE, RESOURCETYPE, "
                                "RESOURCENAME) values (:C, 'ASSEMBLE', 10, :T, :R)"),
                 {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("R"), QLatin1String(resource)},
                  {QStringLiteral("T"), QLatin1String(type)}});
        }
        freshReads();
    }

    // Joins the resource names of one template in name order, for example "BENCH2,SAM", so that
    // tests do not depend on the order of insertion. With no rows the aggregate is null, which
    // toString() turns into an empty string.
    QString resourcesOf(const char *code) const
    {
        return committed(QStringLiteral("select list(RESOURCENAME, ',') from (select RESOURCENAME from ROUTINGRESOURCES "
                                        "where ROUTINGCODE = :C order by RESOURCENAME)"),
                         {{QStringLiteral("C"), QLatin1String(code)}})
            .toString();
    }
};

// Follows the resources of KITTING through the screen and then through the database, with PACKING
// as the control: it has the same step at the same sequence, and its PRESS1 must come through
// every change untouched.
TEST_F(RoutingTemplatesTest, EachTemplateKeepsTheResourcesOfItsOwnSteps)
{
    auto *f = open<TfrmRoutingTemplates>("acRoutingTemplates");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Routing Templates"));
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ROUTINGCODE"), QStringLiteral("KITTING")));
    f->showEntryPage();
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    ASSERT_EQ(f->linesPageShown(), 0);
    EXPECT_EQ(f->pcLines->currentWidget(), f->tsStepDetail);
    ASSERT_EQ(f->qryDetailEntry_->recordCount(), 1);

    // Both templates have ASSEMBLE at 10; KITTING shows its own resource.
    f->pcLines->setCurrentWidget(f->tsStepResources);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->grpStepResources->title(), QStringLiteral("Step Name: ASSEMBLE"));
    ASSERT_EQ(f->qryResources_->recordCount(), 1);
    EXPECT_EQ(f->qryResources_->fieldByName(QStringLiteral("RESOURCENAME")).asString(), QStringLiteral("SAM"));
    ui::TGridColumn *name = f->DBResourcesView->columnByFieldName(QStringLiteral("RESOURCENAME"));
    // The tag of the name column goes with the type of the current resource: 1040 for the Employee
    // SAM, 1052 below once the new row is an Asset.
    EXPECT_EQ(name->tag(), 1040);

    // With the resources page in front, Add starts a resource and not another step.
    f->acAdd->trigger();
    ASSERT_EQ(f->qryResources_->state(), db::DataSetState::Insert);
    // The new row takes its template and step from the rows the screen stands on. These keys tie
    // it to KITTING at 10 and are not left for the user to fill.
    EXPECT_EQ(f->qryResources_->fieldByName(QStringLiteral("ROUTINGCODE")).asString(), QStringLiteral("KITTING"));
    EXPECT_EQ(f->qryResources_->fieldByName(QStringLiteral("STEPSEQUENCE")).asInt(), 10);
    f->qryResources_->fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Employee"));
    f->qryResources_->fieldByName(QStringLiteral("RESOURCENAME")).setValue(QStringLiteral("JO"));
    // Another type: the name goes, and assets are offered.
    f->qryResources_->fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Asset"));
    // JO was entered for an employee and would be wrong for an asset, so the change of type sets
    // the name to null and a new one has to be chosen before saving.
    EXPECT_TRUE(f->qryResources_->fieldByName(QStringLiteral("RESOURCENAME")).isNull());
    EXPECT_EQ(name->tag(), 1052);
    f->qryResources_->fieldByName(QStringLiteral("RESOURCENAME")).setValue(QStringLiteral("BENCH2"));
    save(f);
    ASSERT_EQ(f->qryResources_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // BENCH2 has joined SAM under KITTING. Had the row been saved with the step alone, it could
    // have turned up under PACKING, which the next line rules out.
    EXPECT_EQ(resourcesOf("KITTING"), QStringLiteral("BENCH2,SAM"));
    EXPECT_EQ(resourcesOf("PACKING"), QStringLiteral("PRESS1"));

    // Every page change first shows the step detail.
    f->pcMaster->setCurrentWidget(f->tsList);
    // The resources page was in front before the list was shown, so this holds only because the
    // change of page sets it back.
    EXPECT_EQ(f->pcLines->currentWidget(), f->tsStepDetail);
    f->close();

    // A step re-sequenced carries its resources; a template deleted takes
    // its steps and theirs.
    exec(QStringLiteral("update ROUTINGSTEPS set STEPSEQUENCE = 20 where ROUTINGCODE = 'KITTING'"));
    // The two are SAM and BENCH2, both at 10 before. The test updates only the step, so the
    // database has carried the new sequence to them.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ROUTINGRESOURCES where ROUTINGCODE = 'KITTING' "
                                       "and STEPSEQUENCE = 20"))
                  .toInt(),
              2);
    exec(QStringLiteral("delete from ROUTINGMASTER where ROUTINGCODE = 'KITTING'"));
    // Only the master row was deleted. Steps and resources follow by the database's own rule, and
    // PACKING, with the same step name, keeps its own.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ROUTINGSTEPS where ROUTINGCODE = 'KITTING'")).toInt(), 0);
    EXPECT_EQ(resourcesOf("KITTING"), QString());
    EXPECT_EQ(resourcesOf("PACKING"), QStringLiteral("PRESS1"));
}

// The first half walks the checks of a new template in order, code, description, duplicate. The
// second adds a step to it and shows that choosing a step name overwrites the description already
// typed.
TEST_F(RoutingTemplatesTest, AStepNameBringsItsDetailsAndATemplateCodeIsTakenOnce)
{
    auto *f = open<TfrmRoutingTemplates>("acRoutingTemplates");
    ASSERT_TRUE(f);
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("edtRoutingCode"))->hasFocus());
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Routing Code"));
    // Lower case on purpose: the stored code is KITTING, and the refusal further down shows that
    // the duplicate check disregards letter case.
    type(f, "edtRoutingCode", QStringLiteral("kitting"));
    save(f);
    // The code is already a duplicate here, yet the message is about the description: empty fields
    // are checked before duplicates.
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Description"));
    type(f, "edtDescription", QStringLiteral("Second kitting"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(text(f, "edtRoutingCode"), QStringLiteral("kitting"));
    // Only the code is replaced. The description typed before the refusal is still there, so this
    // save goes through.
    type(f, "edtRoutingCode", QStringLiteral("BAGGING"));
    save(f);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtRoutingCode"))->isEnabled());

    f->pcMaster->setCurrentWidget(f->linesPage(0));
    ASSERT_EQ(f->linesPageShown(), 0);
    f->acAdd->trigger();
    ASSERT_EQ(f->qryDetailEntry_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("edtStepSequence"))->hasFocus());
    // Typed before the step name is chosen, so that the check below can tell replacing the
    // description from merely filling an empty one.
    type(f, "edtStepDescription", QStringLiteral("Typed first"));
    f->qryDetailEntry_->fieldByName(QStringLiteral("STEPSEQUENCE")).setValue(10);
    f->qryDetailEntry_->fieldByName(QStringLiteral("STEPNAME")).setValue(QStringLiteral("ASSEMBLE"));
    // The text comes from STEPNAMES. It is neither the typed one nor the 'Assemble' that the
    // seeded steps carry.
    EXPECT_EQ(text(f, "edtStepDescription"), QStringLiteral("Assemble and bag"));
    EXPECT_EQ(f->qryDetailEntry_->fieldByName(QStringLiteral("DEPARTMENTCODE")).asString(), QStringLiteral("PACK"));
    save(f);
    // BAGGING has this one step, so the query gives a single row to compare.
    EXPECT_EQ(committed(QStringLiteral("select STEPDESCRIPTION || '|' || DEPARTMENTCODE from ROUTINGSTEPS "
                                       "where ROUTINGCODE = 'BAGGING'"))
                  .toString(),
              QStringLiteral("Assemble and bag|PACK"));
    f->close();
}

// Each new value gets the largest sequence of its dimension plus 10, starting at 10 when there is
// none. The test follows this through an edited sequence, refused values and a duplicate code.
TEST_F(StockMastersTest, DimensionValuesAreNumberedOnFromTheLargest)
{
    auto *f = open<TfrmMatrixDimensions>("acMatrixDimensions");
    ASSERT_TRUE(f);
    QTest::keyClick(f, Qt::Key_F5);
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Matrix Code"));
    type(f, "edtMatrixDimCode", QStringLiteral("KIND"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Description"));
    type(f, "edtDescription", QStringLiteral("Kind of fastener"));
    save(f);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();

    f->pcMaster->setCurrentWidget(f->linesPage(0));
    ASSERT_EQ(f->linesPageShown(), 0);
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbValues"))->title(), QStringLiteral("Matrix Code: KIND"));
    // The sequence is read straight after Add, before the save, because it is assigned with the
    // insert. The helper does not check the save; the count of three values further down does.
    const auto add = [&](const char *value) {
        f->acAdd->trigger();
        const int sequence = f->qryValues_->fieldByName(QStringLiteral("DIMENSIONSEQUENCE")).asInt();
        f->qryValues_->fieldByName(QStringLiteral("DIMENSIONVALUE")).setValue(QLatin1String(value));
        save(f);
        return sequence;
    };
    EXPECT_EQ(add("Bolt"), 10);
    EXPECT_EQ(add("Nut"), 20);
    // A sequence edited by hand: the next follows it.
    f->qryValues_->edit();
    // The largest is now 55, so Washer gets 55 + 10 = 65, and the function asked after that gives
    // 65 + 10 = 75. The count of rows plays no part: three values do not lead to 40.
    f->qryValues_->fieldByName(QStringLiteral("DIMENSIONSEQUENCE")).setValue(55);
    save(f);
    EXPECT_EQ(add("Washer"), 65);
    EXPECT_EQ(GetNextMatrixDimensionSequence(QStringLiteral("KIND")), 75);
    // A code without values starts at 10, as the first value of KIND did.
    EXPECT_EQ(GetNextMatrixDimensionSequence(QStringLiteral("NONE")), 10);
    // The same value twice, or none, would leave a cell that cannot be
    // found.
    for (const QVariant &value : {QVariant(QStringLiteral("Nut")), QVariant()}) {
        f->acAdd->trigger();
        f->qryValues_->fieldByName(QStringLiteral("DIMENSIONVALUE")).setValue(value);
        save(f);
        // Still Bolt, Nut and Washer: neither the second Nut nor the null value has been stored.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from MATRIXDIMVALUES where MATRIXDIMCODE = 'KIND'")).toInt(), 3);
        EXPECT_TRUE(f->qryValues_->isEditing());
        // The refused row stays in editing and has to be given up before the next pass can add
        // another.
        f->qryValues_->cancel();
    }

    f->pcMaster->setCurrentWidget(f->tsList);
    QTest::keyClick(f, Qt::Key_F5);
    // KIND is stored in capitals, so the refusal shows that this check too disregards letter case.
    type(f, "edtMatrixDimCode", QStringLiteral("kind"));
    type(f, "edtDescription", QStringLiteral("Again"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate List Codes are not allowed"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // Gives up the refused insert, so that closing finds no row pending.
    f->qryMasterEntry_->cancel();
    f->close();

    // A dimension deleted takes its values.
    exec(QStringLiteral("delete from MATRIXDIMMASTER where MATRIXDIMCODE = 'KIND'"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from MATRIXDIMVALUES")).toInt(), 0);
}

// Seeds the matrix BOLTS with THREAD across and KIND down, and two cells under M8: Bolt gives
// BOLT-M8, Nut gives NUT-M8. Both carry Zinc as Z although the type is XY, which lets the tests
// show that Z counts only where it is asked for.
class MatricesTest : public StockMastersTest {
protected:
    void SetUp() override
    {
        StockMastersTest::SetUp();
        exec(QStringLiteral("insert into MATRIXDIMMASTER (MATRIXDIMCODE, MATRIXDIMDESCRIPTION) values ('THREAD', 'Thread')"));
        exec(QStringLiteral("insert into MATRIXDIMMASTER (MATRIXDIMCODE, MATRIXDIMDESCRIPTION) values ('KIND', 'Kind')"));
        exec(QStringLiteral("insert into MATRIXMASTER (MATRIXSTYLE, MATRIXDESCRIPTION, MATRIXTYPE, MATRIXDIMXCODE, "
                            "MATRIXDIMYCODE) values ('BOLTS', 'Bolts and nuts', 'XY', 'THREAD', 'KIND')"));
        for (const auto &[code, kind] : {std::pair{"BOLT-M8", "Bolt"}, std::pair{"NUT-M8", "Nut"}})
            exec(QStringLiteral("insert into MATRIXDIMENSIONS (MATRIXSTYLE, CODETYPE, LINECODE, LINEUNIT, "
                                "MATRIXDIMENSIONX, MATRIXDIMENSIONY, MATRIXDIMENSIONZ) "
                                "values ('BOLTS', 'Item Code', :C, 'EA', 'M8', :K, 'Zinc')"),
                 {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("K"), QLatin1String(kind)}});
        freshReads();
    }
};

// Calls the lookup directly, without a screen: first cells found and not found, then an item
// replaced by its successor, then a descriptor with the same code, which is not.
TEST_F(MatricesTest, ACellGivesItsCodeOrItsSuccessorAndAMissingOneLeavesTheCallersValues)
{
    struct Case {
        const char *x, *y, *z;
        bool useZ;
        bool found;
        const char *code;
    };
    // Off, Z is never tested; on, it must match.
    const Case cases[] = {{"M8", "Nut", "X", false, true, "NUT-M8"},
                          {"M8", "Nut", "X", true, false, "keep"},
                          {"M8", "Nut", "Zinc", true, true, "NUT-M8"},
                          {"M10", "Nut", "", false, false, "keep"}};
    // In the first case Z is "X" and the cell holds Zinc, but Z is off, so NUT-M8 is found. The
    // second is the same cell with Z on: no match. The last fails on M10, a thread that no cell
    // has.
    for (const Case &c : cases) {
        // The three are passed in with a value of their own. A failed lookup must return false and
        // leave each at "keep", so a caller can rely on what it had before.
        QString type = QStringLiteral("keep"), code = QStringLiteral("keep"), unit = QStringLiteral("keep");
        EXPECT_EQ(GetMatrixCellCode(QStringLiteral("BOLTS"), QLatin1String(c.x), QLatin1String(c.y), QLatin1String(c.z),
                                    c.useZ, type, code, unit),
                  c.found)
            << c.x << c.y << c.z;
        EXPECT_EQ(code, QLatin1String(c.code));
        EXPECT_EQ(type, c.found ? QStringLiteral("Item Code") : QStringLiteral("keep"));
        EXPECT_EQ(unit, c.found ? QStringLiteral("EA") : QStringLiteral("keep"));
    }

    // BOLT-M8 superseded by BOLT-M8Z: the successor, in its own unit.
    exec(QStringLiteral("update ITEMRULES set ITEMSUPERSESSIONACTIVE = 1"));
    // The lookup replaces the item with the rule switched on and the item both marked superseded
    // and given a successor, so the test sets all three.
    exec(QStringLiteral("update ITEMMASTER set ITEMSUPERSEDED = 1, SUPERSESSIONCODE = 'BOLT-M8Z' where ITEMCODE = 'BOLT-M8'"));
    // The line has the same LINECODE as the superseded item on purpose. Only CODETYPE tells the
    // two apart, so an unchanged BOLT-M8 shows that the lookup goes by the type and not by the
    // code alone.
    exec(QStringLiteral("insert into MATRIXDIMENSIONS (MATRIXSTYLE, CODETYPE, LINECODE, LINEUNIT, MATRIXDIMENSIONX, "
                        "MATRIXDIMENSIONY) values ('BOLTS', 'Descriptor Code', 'BOLT-M8', 'HR', 'M8', 'Labour')"));
    freshReads();
    QString type, code, unit;
    ASSERT_TRUE(GetMatrixCellCode(QStringLiteral("BOLTS"), QStringLiteral("M8"), QStringLiteral("Bolt"), QString(), false,
                                  type, code, unit));
    // The cell itself says EA. PCE is the unit of BOLT-M8Z in the item master, so the unit has
    // been replaced together with the code.
    EXPECT_EQ(code + QLatin1Char('|') + unit, QStringLiteral("BOLT-M8Z|PCE"));
    // A descriptor is never replaced.
    ASSERT_TRUE(GetMatrixCellCode(QStringLiteral("BOLTS"), QStringLiteral("M8"), QStringLiteral("Labour"), QString(),
                                  false, type, code, unit));
    EXPECT_EQ(type + QLatin1Char('|') + code + QLatin1Char('|') + unit, QStringLiteral("Descriptor Code|BOLT-M8|HR"));
}

// Takes the checks of a new matrix in order, style, type, description, duplicate, and then opens
// the seeded BOLTS to see its axes name the line columns and its lines fill themselves from the
// item entered.
TEST_F(MatricesTest, AMatrixIsCheckedItsAxesCaptionTheLinesAndALineTakesItsUnit)
{
    auto *f = open<TfrmMatrices>("acMatrices");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Matrices"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Matrix Style"));
    // Already a duplicate of BOLTS but for its case. The refusal for it comes last, after type and
    // description have been asked for.
    type(f, "edtMatrixStyle", QStringLiteral("bolts"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Matrix Type"));
    auto *matrixType = f->findChild<QComboBox *>(QStringLiteral("cbxMatrixType"));
    ASSERT_TRUE(matrixType);
    choose(matrixType, QStringLiteral("XYZ"));
    // The edit for the third axis is shown only while the type has one: it appears with XYZ and
    // goes again with XY.
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("edtZAxis"))->isVisible());
    choose(matrixType, QStringLiteral("XY"));
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtZAxis"))->isVisible());
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Description"));
    type(f, "edtDescription", QStringLiteral("Again"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate List Codes are not allowed"));
    EXPECT_EQ(text(f, "edtMatrixStyle"), QStringLiteral("bolts"));
    // The refused matrix is dropped before the list is shown again; the single row counted
    // afterwards is the seeded BOLTS.
    f->qryMasterEntry_->cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from MATRIXMASTER")).toInt(), 1);

    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("MATRIXSTYLE"), QStringLiteral("BOLTS")));
    f->showEntryPage();
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    ASSERT_EQ(f->linesPageShown(), 0);
    ui::TGridDBTableView *lines = f->linesView(0);
    // The captions are the dimension codes of this matrix. The description of this one is
    // 'Thread', so the capitals show which of the two is used.
    EXPECT_EQ(lines->columnByFieldName(QStringLiteral("MATRIXDIMENSIONX"))->caption(), QStringLiteral("THREAD"));
    EXPECT_EQ(lines->columnByFieldName(QStringLiteral("MATRIXDIMENSIONY"))->caption(), QStringLiteral("KIND"));
    // Hidden because the type is XY, even though both lines hold Zinc in this column.
    EXPECT_FALSE(lines->columnByFieldName(QStringLiteral("MATRIXDIMENSIONZ"))->isVisible());
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);

    f->acAdd->trigger();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Item Code"));
    // Setting the code looks up the item at once: LINEUNIT is PCE before any save, and it is the
    // item's own unit, not the EA of the other lines.
    f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("BOLT-M8Z"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINEUNIT")).asString(), QStringLiteral("PCE"));
    f->qryDetailLines_->fieldByName(QStringLiteral("MATRIXDIMENSIONX")).setValue(QStringLiteral("M10"));
    f->qryDetailLines_->fieldByName(QStringLiteral("MATRIXDIMENSIONY")).setValue(QStringLiteral("Bolt"));
    save(f);
    // The seeded lines are all under M8, so M10 finds just the new one.
    EXPECT_EQ(committed(QStringLiteral("select LINEUNIT from MATRIXDIMENSIONS where MATRIXDIMENSIONX = 'M10'")).toString(),
              QStringLiteral("PCE"));
    // The unit cell is chosen only for an item's line.
    f->qryDetailLines_->edit();
    f->qryDetailLines_->fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Descriptor Code"));
    // For a descriptor the code column gets the tag 1047, as codes are then picked from another
    // list than items.
    EXPECT_EQ(lines->columnByFieldName(QStringLiteral("LINECODE"))->tag(), 1047);
    ui::TGridColumn::CellStyle style;
    // The style is asked for the current row, because the unit column as a whole stays editable;
    // whether a cell is read-only depends on the CODETYPE of its row.
    lines->columnByFieldName(QStringLiteral("LINEUNIT"))->cellStyle(f->qryDetailLines_->recNo(), style);
    EXPECT_TRUE(style.readOnly);
    f->qryDetailLines_->cancel();
    f->close();

    // A matrix deleted takes its cells.
    exec(QStringLiteral("delete from MATRIXMASTER where MATRIXSTYLE = 'BOLTS'"));
    // The test deleted only the master row; its lines, the added M10 one included, went by the
    // database's own rule.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from MATRIXDIMENSIONS")).toInt(), 0);
}

} // namespace
