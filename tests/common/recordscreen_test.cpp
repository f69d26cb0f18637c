// A small master screen declared on the record-screen base over a table of
// its own, driven as a user works it: Add, a refused save with the required
// field blank, a save that stores one row, the rule that follows a field,
// the money field's decimals, the links menu and the pending-changes
// question on close.
#include "platform/ui/uitest.h"

#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// ---- the whole screen: its list, its fields on two pages, one lookup, one
// rule, one required field, one link.
class TfrmParts : public common::TRecordScreen {
public:
    TfrmParts() : TRecordScreen(spec()) { resize(900, 600); }

    static common::RecordScreenSpec spec()
    {
        using ui::FieldKind;
        common::RecordScreenSpec s{.formName = "frmParts", .caption = "Parts", .codeField = "PARTCODE"};
        s.list.master = {.selectSql = "select SYSUNIQUEID, PARTCODE, DESCRIPTION from TESTPARTS order by PARTCODE",
                         .description = "GoFirst"};
        s.list.entry = {.selectSql = "select * from TESTPARTS where SYSUNIQUEID=:SYSUNIQUEID", .updateTable = "TESTPARTS"};
        s.list.listColumns = {{"PARTCODE", "Part Code", 100}, {"DESCRIPTION", "Description", 250}};
        s.detail.pages = {
            {.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
                 {.name = "edtPartCode", .field = "PARTCODE", .caption = "Part Code", .maxLength = 20},
                 {.name = "edtUnit", .field = "PARTUNIT", .kind = FieldKind::Lookup, .caption = "Unit", .lookup = 1002},
                 {.name = "edtDescription", .field = "DESCRIPTION", .caption = "Description", .required = true,
                  .span = 2}}}}},
            {.name = "tsSettings", .caption = "Settings", .tabs = "pcSettings", .groups = {{.name = "grpSettings", .fields = {
                 {.name = "chbxSerialTracked", .field = "SERIALTRACKED", .kind = FieldKind::Check, .caption = "Serial No"},
                 {.name = "edtSerialPrefix", .field = "SERIALPREFIX", .caption = "Prefix", .labelName = "lblSerialPrefix"},
                 {.name = "edtPrice", .field = "PRICE", .caption = "Price"}}}}},
            {.name = "tsNotes", .caption = "Notes", .tabs = "pcSettings", .groups = {{.fields = {
                 {.name = "memNotes", .field = "NOTES", .kind = FieldKind::Memo}}}}},
        };
        s.links = {{.action = "acPartWhereUsed", .caption = "Where Used", .routine = "ShowPartWhereUsed"}};
        s.defaults = [](db::DataSet &e, const QString &) { e.fieldByName("PARTUNIT").setValue("EA"); };
        // The prefix only means something for serial-tracked parts.
        s.rules = {{.targets = {"edtSerialPrefix", "lblSerialPrefix"}, .fields = {"SERIALTRACKED"},
                    .predicate = [](db::DataSet &d) { return d.fieldByName("SERIALTRACKED").asBool(); }}};
        return s;
    }
};

QPointer<TfrmParts> frmParts;

class RecordScreenTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        exec("CREATE TABLE TESTPARTS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, PARTCODE VARCHAR(20), "
             "DESCRIPTION VARCHAR(60), PARTUNIT VARCHAR(10), SERIALTRACKED SMALLINT DEFAULT 0, "
             "SERIALPREFIX VARCHAR(10), PRICE CURRENCY_2DEC, NOTES BLOB SUB_TYPE TEXT)");
        exec("INSERT INTO TESTPARTS (SYSUNIQUEID, PARTCODE, DESCRIPTION, PARTUNIT, SERIALTRACKED, PRICE) "
             "VALUES (GEN_ID(SYSUNIQUEID, 1), 'P100', 'Hinge', 'EA', 1, 12.5)");
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
    }

    void exec(const QString &sql)
    {
        db::Database &database = *core::dmModule()->IBDatabase;
        db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }

    template <class T> static T *child(QWidget *f, const char *name)
    {
        T *w = f->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void type(QWidget *f, const char *name, const QString &text)
    {
        auto *e = child<QLineEdit>(f, name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(RecordScreenTest, DeclaredScreenAddsRefusesAndStoresOneRow)
{
    TfrmParts *f = common::OpenScreen(frmParts);
    ASSERT_TRUE(activate(f));
    // The builder named every widget, laid the pages into their tabs and
    // gave the money field the company's two decimals.
    auto *tabs = child<QTabWidget>(f, "pcSettings");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Notes"));
    EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("memNotes"));
    EXPECT_EQ(child<ui::TButtonEdit>(f, "edtUnit")->tag(), 1002);
    f->showEntryPage();
    EXPECT_EQ(child<QLineEdit>(f, "edtPrice")->text(), QLocale().toString(12.5, 'f', 2));
    EXPECT_EQ(child<QLineEdit>(f, "edtDescription")->text(), QStringLiteral("Hinge"));

    // Add: the defaults, then the required description is refused blank.
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(child<QLineEdit>(f, "edtUnit")->text(), QStringLiteral("EA"));
    type(f, "edtPartCode", "P200");
    QTest::keyClick(child<QLineEdit>(f, "edtPartCode"), Qt::Key_F6);
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Please enter a Description"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(committed("select count(*) from TESTPARTS").toInt(), 1);

    // Filled, the save stores one row with what was typed.
    type(f, "edtDescription", "Bracket");
    QTest::keyClick(child<QLineEdit>(f, "edtDescription"), Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select count(*) from TESTPARTS").toInt(), 2);
    EXPECT_EQ(committed("select DESCRIPTION || '/' || PARTUNIT from TESTPARTS where PARTCODE='P200'").toString(),
              QStringLiteral("Bracket/EA"));
    delete f;
}

TEST_F(RecordScreenTest, RuleFollowsTheFieldAndCloseAsksAboutPendingChanges)
{
    TfrmParts *f = common::OpenScreen(frmParts);
    ASSERT_TRUE(activate(f));
    f->showEntryPage();
    auto *serial = child<QCheckBox>(f, "chbxSerialTracked");
    auto *prefix = child<QLineEdit>(f, "edtSerialPrefix");
    child<QTabWidget>(f, "pcSettings")->setCurrentIndex(0);
    EXPECT_TRUE(prefix->isEnabled());
    QTest::mouseClick(serial, Qt::LeftButton, {}, QPoint(4, serial->height() / 2));
    EXPECT_FALSE(serial->isChecked());
    EXPECT_FALSE(prefix->isEnabled());
    EXPECT_FALSE(child<QLabel>(f, "lblSerialPrefix")->isEnabled());
    QTest::mouseClick(serial, Qt::LeftButton, {}, QPoint(4, serial->height() / 2));
    EXPECT_TRUE(prefix->isEnabled());
    QTest::mouseClick(serial, Qt::LeftButton, {}, QPoint(4, serial->height() / 2));

    // The links menu holds the declared link.
    QMenu *links = child<QToolButton>(f, "btnRelated")->menu();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->actions().size(), 1);
    EXPECT_EQ(links->actions().first()->text(), QStringLiteral("Where Used"));

    // Closing with the change pending asks; No drops it.
    QStringList asked;
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrNo);
    });
    QPointer<TfrmParts> guard(f);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to save pending changes?")});
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(committed("select SERIALTRACKED from TESTPARTS where PARTCODE='P100'").toInt(), 1);
}

// The strip above the pages: its record buttons follow the entry, a click
// runs the screen's action, and Related drops the links menu at its end.
TEST_F(RecordScreenTest, TheStripsButtonsFollowTheEntry)
{
    TfrmParts *f = common::OpenScreen(frmParts);
    ASSERT_TRUE(activate(f));
    f->showEntryPage();
    auto *save = child<QPushButton>(f, "btnSave");
    auto *remove = child<QPushButton>(f, "btnDelete");
    EXPECT_FALSE(save->isEnabled());
    type(f, "edtDescription", "Hinge, brass");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select DESCRIPTION from TESTPARTS where PARTCODE='P100'").toString(), QStringLiteral("Hinge, brass"));
    EXPECT_FALSE(save->isEnabled());
    // Delete is offered on the list.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_TRUE(remove->isEnabled());
    // Related and Reports keep to the strip's far end.
    EXPECT_GT(f->btnRelated->x(), remove->x() + remove->width());
    EXPECT_EQ(f->btnRelated->parentWidget(), f->pnlToolBar);
    delete f;
}

} // namespace

namespace {

// An order screen's own pages: the company's USERDEFORDERTAB rows of the
// screen come after the designed pages and run when first turned to.
class TfrmPartOrders : public common::TRecordScreen {
public:
    TfrmPartOrders() : TRecordScreen(spec()) { resize(900, 600); }

    static common::RecordScreenSpec spec()
    {
        common::RecordScreenSpec s = TfrmParts::spec();
        s.formName = QStringLiteral("frmPartOrders");
        s.lineEntryPages = QStringLiteral("pcSettings");
        s.userDefinedTabsScreen = QStringLiteral("Sales Orders");
        return s;
    }
};

QPointer<TfrmPartOrders> frmPartOrders;

TEST_F(RecordScreenTest, TheCompanysOwnPagesFollowTheDesignedOnes)
{
    exec("insert into USERDEFORDERTAB (SCREENNAME, TABCAPTION, SQLSTATEMENT) values ('Sales Orders', 'Links', "
         "'select PARTCODE, DESCRIPTION as HYPERLINK, PRICE, cast(null as blob sub_type binary) as PICTURE "
         "from TESTPARTS')");
    exec("insert into USERDEFORDERTAB (SCREENNAME, TABCAPTION, SQLSTATEMENT) values ('Purchase Orders', 'Other', "
         "'select * from TESTPARTS')");
    exec("insert into USERDEFORDERTAB (SCREENNAME, TABCAPTION, SQLSTATEMENT) values ('Sales Orders', 'Everything', "
         "'select * from TESTPARTS')");
    TfrmPartOrders *f = common::OpenScreen(frmPartOrders);
    ASSERT_TRUE(activate(f));
    auto *tabs = child<QTabWidget>(f, "pcSettings");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Links"));
    EXPECT_EQ(tabs->widget(2)->objectName(), QStringLiteral("UDefTab_3"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Everything"));
    EXPECT_EQ(tabs->widget(3)->objectName(), QStringLiteral("UDefTab_4"));
    auto *links = child<db::SqlDataSet>(f, "UDefQry_3");
    auto *everything = child<db::SqlDataSet>(f, "UDefQry_4");
    ASSERT_TRUE(links && everything);
    // Nothing runs before the page is turned to.
    EXPECT_FALSE(links->isActive());

    f->showEntryPage();
    tabs->setCurrentIndex(2);
    ASSERT_TRUE(links->isActive());
    auto *grid = tabs->widget(2)->findChild<ui::TGrid *>(QStringLiteral("UDefTab_3"));
    ASSERT_TRUE(grid);
    ui::TGridView *view = grid->activeView();
    ASSERT_EQ(view->name(), QStringLiteral("UDefGridView_3"));
    ASSERT_EQ(view->columnCount(), 4);
    // A picture column fills its cell with the picture.
    ui::TGridColumn *picture = view->columnByFieldName(QStringLiteral("PICTURE"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->properties.kind, ui::EditorKind::Image);
    EXPECT_TRUE(picture->properties.stretchImage);
    // No key: an unsorted, unfiltered grid in grid mode.
    EXPECT_TRUE(view->gridMode);
    EXPECT_FALSE(view->columnSorting);
    ui::TGridColumn *link = view->columnByFieldName(QStringLiteral("HYPERLINK"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->properties.kind, ui::EditorKind::Hyperlink);
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("PRICE"))->properties.kind, ui::EditorKind::Currency);
    EXPECT_EQ(view->dataModel()->text(0, 0), QStringLiteral("P100"));

    // A second visit leaves the page's columns as they were.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("HYPERLINK")), link);

    // "*" is keyed by SYSUNIQUEID, which is hidden.
    tabs->setCurrentIndex(3);
    ui::TGridView *all = tabs->widget(3)->findChild<ui::TGrid *>()->activeView();
    EXPECT_FALSE(all->gridMode);
    EXPECT_EQ(everything->keyFields(), QStringList{QStringLiteral("SYSUNIQUEID")});
    EXPECT_FALSE(all->columnByFieldName(QStringLiteral("SYSUNIQUEID"))->isVisible());
    EXPECT_TRUE(all->columnByFieldName(QStringLiteral("PARTCODE"))->isVisible());
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << ui::shownMessages().first().text.toStdString();
    delete f;
}

// Rows of the record on its Detail page: a part's bins under the part, and
// the counts of the current bin, linked by part and bin.
class TfrmPartBins : public common::TRecordScreen {
public:
    TfrmPartBins() : TRecordScreen(spec()) { resize(900, 600); }

    static common::RecordScreenSpec spec()
    {
        common::RecordScreenSpec s = TfrmParts::spec();
        s.formName = QStringLiteral("frmPartBins");
        s.detailRows = {{.dataSet = "qryBins_", .table = "TESTBINS", .linkFields = {"PARTCODE"}, .orderBy = "BINCODE",
                         .columns = {{"BINCODE", "Bin", 80}}, .frame = "gbBins", .caption = "Bins", .grid = "grdBins",
                         .view = "DBBinsView"},
                        {.dataSet = "qryCounts_", .table = "TESTBINCOUNTS", .linkFields = {"PARTCODE", "BINCODE"},
                         .columns = {{"QTY", "Qty", 80}}, .frame = "gbCounts", .caption = "Counts",
                         .grid = "grdCounts", .view = "DBCountsView", .follows = 0, .placedByScreen = true}};
        return s;
    }
};

QPointer<TfrmPartBins> frmPartBins;

TEST_F(RecordScreenTest, RowsOnTheDetailPageFollowTheRecordAndEachOtherByTheirLinks)
{
    exec("CREATE TABLE TESTBINS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, PARTCODE VARCHAR(20), BINCODE VARCHAR(10))");
    exec("CREATE TABLE TESTBINCOUNTS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, PARTCODE VARCHAR(20), "
         "BINCODE VARCHAR(10), QTY INTEGER)");
    exec("INSERT INTO TESTPARTS (SYSUNIQUEID, PARTCODE, DESCRIPTION) VALUES (GEN_ID(SYSUNIQUEID, 1), 'P300', 'Latch')");
    for (const char *row : {"'P100', 'A1'", "'P100', 'B2'", "'P300', 'A1'"})
        exec(QStringLiteral("INSERT INTO TESTBINS (SYSUNIQUEID, PARTCODE, BINCODE) VALUES (GEN_ID(SYSUNIQUEID, 1), %1)")
                 .arg(QLatin1String(row)));
    // the same bin of another part holds counts of its own
    for (const char *row : {"'P100', 'A1', 5", "'P100', 'B2', 7", "'P300', 'A1', 9"})
        exec(QStringLiteral("INSERT INTO TESTBINCOUNTS (SYSUNIQUEID, PARTCODE, BINCODE, QTY) VALUES "
                            "(GEN_ID(SYSUNIQUEID, 1), %1)")
                 .arg(QLatin1String(row)));
    TfrmPartBins *f = common::OpenScreen(frmPartBins);
    ASSERT_TRUE(activate(f));
    f->showEntryPage();
    QCoreApplication::processEvents();
    db::SqlDataSet *bins = f->detailRows(0);
    db::SqlDataSet *counts = f->detailRows(1);
    ASSERT_TRUE(bins && counts);
    // the bins' frame lies on the Detail page; the counts' waits for the screen
    EXPECT_EQ(f->detailRowsFrame(0)->parentWidget(), f->tsEntry);
    EXPECT_TRUE(f->tsEntry->layout()->indexOf(f->detailRowsFrame(1)) < 0);
    ASSERT_TRUE(bins->isActive());
    EXPECT_EQ(bins->recordCount(), 2);
    ASSERT_TRUE(counts->isActive());
    EXPECT_EQ(counts->fieldByName("QTY").asInt(), 5);
    bins->next();
    EXPECT_EQ(counts->fieldByName("QTY").asInt(), 7);
    // a new count belongs to the part and the bin it is under
    counts->append();
    EXPECT_EQ(counts->fieldByName("PARTCODE").asString(), QStringLiteral("P100"));
    EXPECT_EQ(counts->fieldByName("BINCODE").asString(), QStringLiteral("B2"));
    counts->fieldByName("QTY").setValue(3);
    counts->post();
    EXPECT_EQ(committed("select count(*) from TESTBINCOUNTS where PARTCODE='P100' and BINCODE='B2'").toInt(), 2);
    // another part: its own bin A1 and that bin's own count
    f->qryMaster_->last();
    QCoreApplication::processEvents();
    EXPECT_EQ(bins->recordCount(), 1);
    EXPECT_EQ(counts->fieldByName("QTY").asInt(), 9);
    delete f;
}

} // namespace
