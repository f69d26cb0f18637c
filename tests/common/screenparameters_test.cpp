// Screens opened with parameters (locate a record, turn to a page, press a
// standard button, set a property) and the small services of the order
// and batch screens: the close guard while a report runs, ticked lines,
// lines dropped from the drag-and-drop list, and the activity history.
#include "lookuptest.h"

#include "common/draglist.h"
#include "common/reportprocessing.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// An edit view is told apart by its class.
namespace screenparameterstest {
// Q_OBJECT gives the class its own meta-object; without it className() would answer QWidget. The
// namespace is part of that name, screenparameterstest::TfrmEditForm, and keeps this type apart
// from the TfrmEditForm of another test source linked into the same program.
class TfrmEditForm : public QWidget {
    Q_OBJECT
};
} // namespace screenparameterstest

namespace {

// The tests build a small screen or table in memory, call one routine of common:: on it and read
// the effect from the widgets, the datasets, the shown messages or core::run(). That run state
// belongs to the whole process, so what a test leaves in it reaches the next one.
class ScreenParametersTest : public lookuptest::LookupTest {
protected:
    // The codes sort as A1, O'Brien, Z9, and the tests count on it: a list just opened stands on
    // A1, so finding another code proves a move. The doubled quote is SQL's way to write one quote
    // inside a literal.
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('A1', 'First')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('O''Brien', 'Second')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('Z9', 'Third')"),
        };
    }

    void TearDown() override
    {
        // Both values outlive the test. A screen name left in ReportProcessingScreen, for one,
        // would break a test that expects the close guard to be off at the start.
        core::run().ScriptScreenParameters.clear();
        core::run().ReportProcessingScreen.clear();
        LookupTest::TearDown();
    }

    // An item screen: its list, a page control of three pages, an Add
    // action that counts its presses and a code box.
    struct ItemScreen {
        // Held by value, the form owns the widgets and the dataset created with it as parent. The
        // raw pointers below are valid just as long as this struct lives.
        QWidget form;
        db::SqlDataSet *list = nullptr;
        QTabWidget *pages = nullptr;
        QLineEdit *code = nullptr;
        int adds = 0;
    };

    // Returned by pointer because the struct must not move: the Add action's handler keeps its
    // address. ApplyScreenParameters gets the form alone, so the parts must be found through it,
    // and the object names set here matter.
    std::unique_ptr<ItemScreen> itemScreen()
    {
        auto s = std::make_unique<ItemScreen>();
        s->form.setObjectName(QStringLiteral("frmItemMaster"));
        s->list = new db::SqlDataSet(core::dmModule()->IBDatabase, &s->form);
        s->list->setObjectName(QStringLiteral("qryMaster_"));
        s->list->setTransaction(core::dmModule()->ReadTransaction);
        s->list->setSelectSql(QStringLiteral("select ITEMCODE, ITEMDESCRIPTION from ITEMMASTER order by ITEMCODE"));
        // Opened here, so the list already has a current row, A1, before any parameter is applied.
        s->list->open();
        s->pages = new QTabWidget(&s->form);
        s->pages->setObjectName(QStringLiteral("pcMaster"));
        // The pages get the indexes 0 to 2 in this order, which TABINDEX refers to. addTab makes
        // the tab widget the owner of the new page.
        for (const char *page : {"List", "Detail", "Notes"})
            s->pages->addTab(new QWidget, QString::fromLatin1(page));
        auto *add = new QAction(&s->form);
        add->setObjectName(QStringLiteral("acAdd"));
        // The form as context ends the connection when the form goes, so the handler cannot run
        // with a pointer to a destroyed struct.
        QObject::connect(add, &QAction::triggered, &s->form, [p = s.get()] { ++p->adds; });
        s->code = new QLineEdit(&s->form);
        s->code->setObjectName(QStringLiteral("edtCode"));
        return s;
    }
};

// The steps share one screen and build on each other: the row found and the press counted early on
// are what the refused search must leave unchanged.
TEST_F(ScreenParametersTest, ParametersLocatePressAndSet)
{
    auto s = itemScreen();
    // A function alone presses its button, whatever its letter case.
    core::run().ScriptScreenParameters << QStringLiteral("FUNCTION=add");
    common::ApplyScreenParameters(QStringLiteral("FUNCTION=add"), &s->form);
    EXPECT_EQ(s->adds, 1);
    // The list was filled just before the call, so finding it empty shows that applying the
    // parameters cleared it.
    EXPECT_TRUE(core::run().ScriptScreenParameters.isEmpty());

    // The key value is a value, quote and all; the page follows.
    common::ApplyScreenParameters(QStringLiteral("KEYFIELD=ITEMCODE\r\nKEYVALUE=O'Brien\r\nTABINDEX=2"), &s->form);
    EXPECT_EQ(s->list->fieldByName(QStringLiteral("ITEMDESCRIPTION")).asString(), QStringLiteral("Second"));
    // TABINDEX counts from 0, so 2 is the third page, Notes.
    EXPECT_EQ(s->pages->currentIndex(), 2);

    // A key field that is no field of the list finds nothing: no page, no
    // button, and the script's parameters are gone.
    s->pages->setCurrentIndex(0);
    // Read as SQL, this text would make a condition true for all rows. Taken as a field name it
    // matches nothing, and the call must stop there.
    core::run().ScriptScreenParameters << QStringLiteral("KEYFIELD=1=1 or ITEMCODE");
    common::ApplyScreenParameters(QStringLiteral("KEYFIELD=1=1 or ITEMCODE\r\nKEYVALUE=A1\r\nTABINDEX=1\r\nFUNCTION=ADD"),
                                  &s->form);
    // The list still stands on O'Brien from the step before. A search that had worked would have
    // moved it to A1, whose description is First.
    EXPECT_EQ(s->list->fieldByName(QStringLiteral("ITEMDESCRIPTION")).asString(), QStringLiteral("Second"));
    EXPECT_EQ(s->pages->currentIndex(), 0);
    // The one press counted is that of the first step; FUNCTION=ADD was given here but not carried
    // out.
    EXPECT_EQ(s->adds, 1);
    EXPECT_TRUE(core::run().ScriptScreenParameters.isEmpty());

    // A property is set through the component's declared property.
    common::ApplyScreenParameters(QStringLiteral("SETPROPERTY=edtCode;string;text;ABC"), &s->form);
    // The value has four parts split by semicolons: component, kind, property and new value. Here
    // edtCode's text becomes ABC.
    EXPECT_EQ(s->code->text(), QStringLiteral("ABC"));
    // The ordinal kind turns the text 12 into a number before it is set.
    common::ApplyScreenParameters(QStringLiteral("SETPROPERTY=edtCode;ordinal;maxLength;12"), &s->form);
    EXPECT_EQ(s->code->maxLength(), 12);
    // For a set, the value is a list of enumerator names split by commas, combined into one flag
    // value: AlignRight,AlignVCenter gives Qt::AlignRight | Qt::AlignVCenter.
    common::ApplyScreenParameters(QStringLiteral("SETPROPERTY=edtCode;set;alignment;AlignRight,AlignVCenter"),
                                  &s->form);
    EXPECT_EQ(s->code->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // The names scripts use stand for the widget's own properties.
    auto *info = new QLabel(&s->form);
    info->setObjectName(QStringLiteral("lblInfo"));
    // Qt property names are case-sensitive and the line edit declares text, so Text has to be
    // mapped. Caption on the label below is mapped to its text in the same way.
    common::ApplyScreenParameters(QStringLiteral("SETPROPERTY=edtCode;string;Text;X"), &s->form);
    EXPECT_EQ(s->code->text(), QStringLiteral("X"));
    common::ApplyScreenParameters(QStringLiteral("SETPROPERTY=lblInfo;string;Caption;Y"), &s->form);
    EXPECT_EQ(info->text(), QStringLiteral("Y"));
    // Checked once at the end, this covers the search by an unknown key field too: it fails
    // without a message.
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(ScreenParametersTest, AnEditViewLocatesInItsEntryDatasetAndShowsTheDetail)
{
    screenparameterstest::TfrmEditForm form;
    form.setObjectName(QStringLiteral("frmEditForm"));
    // Makes an open dataset owned by the form and standing on its first row. The name is what
    // tells the three datasets below apart.
    const auto dataset = [&](const char *name, const char *sql) {
        auto *ds = new db::SqlDataSet(core::dmModule()->IBDatabase, &form);
        ds->setObjectName(QString::fromLatin1(name));
        ds->setTransaction(core::dmModule()->ReadTransaction);
        ds->setSelectSql(QString::fromLatin1(sql));
        ds->open();
        return ds;
    };
    db::SqlDataSet *entry = dataset("qryMasterEntry_", "select ITEMCODE from ITEMMASTER order by ITEMCODE");
    db::SqlDataSet *detail = dataset("DC_1", "select count(*) from ITEMMASTER");
    // A list of the ordinary name is not the edit view's.
    db::SqlDataSet *other = dataset("qryMaster_", "select ITEMCODE from ITEMMASTER order by ITEMCODE");
    int detailOpened = 0;
    // Connected after the dataset was opened, so the first opening is not counted. A signal adds 1
    // if the dataset is active at that moment and 0 if it is closed.
    QObject::connect(detail, &db::DataSet::stateChanged, &form, [&] { detailOpened += detail->isActive(); });
    common::ApplyScreenParameters(QStringLiteral("KEYFIELD=ITEMCODE\r\nKEYVALUE=z9"), &form);
    // The key was given as z9 and the row holds Z9, so the search ignores letter case.
    EXPECT_EQ(entry->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("Z9"));
    EXPECT_EQ(other->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("A1"));
    // isActive() alone could not tell a detail opened again from one left untouched. The count
    // can, and it asks for at least one because the number of signals is not fixed.
    EXPECT_GE(detailOpened, 1);
    EXPECT_TRUE(detail->isActive());
}

TEST_F(ScreenParametersTest, APropertyThatCannotBeSetIsRefused)
{
    auto s = itemScreen();
    // The parameter to apply, and the piece of text that the message must name.
    struct Case {
        const char *parameter;
        const char *named;
    };
    // In order: a property the box lacks, a component the form lacks, a value that is no number, a
    // property that can only be read, and three parts where four are needed. In the last case the
    // message must quote the whole text.
    for (const Case &c : {Case{"edtCode;string;noSuchProperty;X", "noSuchProperty"},
                          Case{"noSuchBox;string;text;X", "noSuchBox"},
                          Case{"edtCode;ordinal;maxLength;many", "many"},
                          Case{"edtCode;string;undoAvailable;true", "undoAvailable"},
                          Case{"edtCode;text;ABC", "edtCode;text;ABC"}}) {
        // Emptied for each case, so that the count of one message below is that of this case
        // alone.
        ui::clearShownMessages();
        core::run().ScriptScreenParameters << QStringLiteral("SETPROPERTY");
        // Nothing else of the parameters is applied either.
        common::ApplyScreenParameters(QStringLiteral("FUNCTION=ADD\r\nSETPROPERTY=") + QString::fromLatin1(c.parameter),
                                      &s->form);
        // FUNCTION stands before SETPROPERTY in the text, yet the button is not pressed, so the
        // refusal has to come before any press.
        EXPECT_EQ(s->adds, 0) << c.parameter;
        EXPECT_EQ(s->code->text(), QString()) << c.parameter;
        // QObject::setProperty with an undeclared name quietly adds a dynamic property. An empty
        // list shows that the unknown name was not handed on that way.
        EXPECT_TRUE(s->code->dynamicPropertyNames().isEmpty()) << c.parameter;
        EXPECT_TRUE(core::run().ScriptScreenParameters.isEmpty()) << c.parameter;
        // An ASSERT, because the next line reads the first message and the list must not be empty.
        ASSERT_EQ(messageTexts().size(), 1) << c.parameter;
        EXPECT_TRUE(messageTexts().first().contains(QString::fromLatin1(c.named))) << messageTexts().first().toStdString();
    }
    ui::clearShownMessages();
}

TEST_F(ScreenParametersTest, TheCloseGuardWhileAReportRuns)
{
    EXPECT_FALSE(common::CheckReportProcessingOnClose(QStringLiteral("frmSalesOrders")));
    core::run().ReportProcessingScreen = QStringLiteral("frmSalesOrders");
    // True means that the screen must stay open. The guard shows its message itself, so a caller
    // needs only the answer.
    EXPECT_TRUE(common::CheckReportProcessingOnClose(QStringLiteral("frmSalesOrders")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(
                                  "Sorry you cannot close this screen as a report or form is still processing or archiving")});
    ui::clearShownMessages();
    // The name is compared with that of the screen whose report runs; another screen may close,
    // and no message appears.
    EXPECT_FALSE(common::CheckReportProcessingOnClose(QStringLiteral("frmPurchaseOrders")));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(ScreenParametersTest, TickedRowsAndThePositionKept)
{
    db::MemTable lines;
    lines.addField(QStringLiteral("SelectLine"), db::FieldType::Boolean);
    lines.addField(QStringLiteral("Posted"), db::FieldType::Boolean);
    lines.open();
    // Only the second row is ticked, and Posted is false in all three, so the answers below depend
    // on which fields are asked for.
    for (bool ticked : {false, true, false}) {
        lines.append();
        lines.fieldByName(QStringLiteral("SelectLine")).setValue(ticked);
        lines.fieldByName(QStringLiteral("Posted")).setValue(false);
        lines.post();
    }
    // Moves to the third row, past the ticked one, so the routine has to look at rows other than
    // the current one.
    lines.first();
    lines.next();
    lines.next();
    // With an empty field name the tick in SelectLine is still found.
    EXPECT_TRUE(common::DataSetHasSelectedRows(&lines, QString()));
    // With a second field named, a tick in SelectLine alone is not enough: the second row has
    // Posted false.
    EXPECT_FALSE(common::DataSetHasSelectedRows(&lines, QStringLiteral("SelectLine"), QStringLiteral("Posted")));
    EXPECT_FALSE(common::DataSetHasSelectedRows(&lines, QStringLiteral("Posted")));
    // Still on the third row.
    EXPECT_EQ(lines.recNo(), 2);
}

TEST_F(ScreenParametersTest, RowsDroppedFromTheDragListBecomeLines)
{
    db::MemTable picked;
    picked.addField(QStringLiteral("ITEMCODE"), db::FieldType::VarChar, 30);
    picked.open();
    for (const char *code : {"A1", "B2", "OLD", "Z9"}) {
        picked.append();
        picked.fieldByName(QStringLiteral("ITEMCODE")).setValue(QString::fromLatin1(code));
        picked.post();
    }
    ui::TGridDBTableView source(QStringLiteral("DBView"));
    source.setDataSet(&picked);
    source.addColumn(QStringLiteral("ITEMCODE"));
    QCoreApplication::processEvents();

    db::MemTable lines;
    lines.addField(QStringLiteral("LINECODE"), db::FieldType::VarChar, 30);
    lines.addField(QStringLiteral("CODETYPE"), db::FieldType::VarChar, 30);
    lines.open();
    ui::TGridDBTableView target(QStringLiteral("LinesView"));
    target.setDataSet(&lines);
    target.addColumn(QStringLiteral("LINECODE"));

    // Not the drag-and-drop list's view yet: nothing is dropped.
    EXPECT_FALSE(common::IsDragListSource(target.viewport(), nullptr));
    EXPECT_FALSE(common::IsDragListSource(target.viewport(), source.viewport()));
    // Nothing but the tag changes between the two checks, so the tag decides whether the view is
    // taken as the drag list.
    source.setTag(1004);
    EXPECT_TRUE(common::IsDragListSource(target.viewport(), source.viewport()));

    // Selects A1, OLD and Z9. B2 stays unselected, to show that only selected rows are dropped.
    for (int row : {0, 2, 3})
        source.selectionModel()->select(source.model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Supersession on: the stood-in items subsystem supersedes OLD by NEW.
    db::Database &database = *core::dmModule()->IBDatabase;
    // The insert runs only if the update changed no row, so the setting is on whether or not
    // ITEMRULES already held one.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        if (db::execSql(database, QStringLiteral("update ITEMRULES set ITEMSUPERSESSIONACTIVE = 1"), {}, &t) == 0)
            db::execSql(database, QStringLiteral("insert into ITEMRULES (ITEMSUPERSESSIONACTIVE) values (1)"), {}, &t);
    });
    // The name=value text fills a field of the new lines: CODETYPE becomes Item Code. The codes go
    // to LINECODE, although the source column is called ITEMCODE.
    common::DropDragListRows(target.viewport(), source.viewport(), 0, 0, QString(), QStringLiteral("CODETYPE=Item Code"),
                             true);
    ASSERT_EQ(lines.recordCount(), 3);
    QStringList got;
    for (lines.first(); !lines.eof(); lines.next())
        got << lines.fieldByName(QStringLiteral("LINECODE")).asString() + QLatin1Char('/')
                   + lines.fieldByName(QStringLiteral("CODETYPE")).asString();
    // The lines keep the order of the source rows, and NEW takes the place of OLD.
    EXPECT_EQ(got, QStringList({QStringLiteral("A1/Item Code"), QStringLiteral("NEW/Item Code"),
                                QStringLiteral("Z9/Item Code")}));
    // Browse means that the last line was posted and none is left half entered.
    EXPECT_EQ(lines.state(), db::DataSetState::Browse);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(ScreenParametersTest, ClearingTheActivityHistory)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime yesterday = now.addDays(-1);
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // Switched off before the rows are inserted. They bring their own user and creation time,
        // and the checks below depend on those values.
        db::execSql(database, QStringLiteral("alter trigger OPCENTREHISTORY_BIU inactive"), {}, &t);
    });
    // TearDown does not restore the user name, so the test keeps the old one and puts it back
    // itself.
    const QString savedUser = core::run().CurrentUserName;
    core::run().CurrentUserName = QStringLiteral("TESTER");
    const QString me = core::run().CurrentUserName;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        const QString sql = QStringLiteral("insert into OPCENTREHISTORY (SYSUNIQUEID, COMPANYNAME, SYSUSERCREATED, "
                                           "SYSDATECREATED) values (:ID, :NAME, :USERNAME, :MADE)");
        int id = 1;
        // The rows differ in user and age: three days old, one minute after the cut-off, now, and
        // now but by another user. The rising ids make left() list them in this order.
        for (const auto &row : {std::make_tuple("mine old", me, now.addDays(-3)),
                                std::make_tuple("mine yesterday", me, yesterday.addSecs(60)),
                                std::make_tuple("mine today", me, now),
                                std::make_tuple("theirs", QStringLiteral("SOMEONE"), now)})
            db::execSql(database, sql,
                        {{QStringLiteral("ID"), id++},
                         {QStringLiteral("NAME"), QString::fromLatin1(std::get<0>(row))},
                         {QStringLiteral("USERNAME"), std::get<1>(row)},
                         {QStringLiteral("MADE"), std::get<2>(row)}},
                        &t);
    });
    auto left = [&] {
        QStringList names;
        db::Query q(&database, QStringLiteral("select COMPANYNAME from OPCENTREHISTORY order by SYSUNIQUEID"));
        q.execute();
        while (q.next())
            names << q.value(0).toString();
        return names;
    };
    // With true the date counts: the user's rows from yesterday on are deleted, while the one
    // three days old stays. The other user's row stays although it is new.
    common::ClearActivityHistory(true, yesterday);
    EXPECT_EQ(left(), QStringList({QStringLiteral("mine old"), QStringLiteral("theirs")}));
    // With false the date plays no part, so an invalid one will do; the user's remaining row goes
    // whatever its age.
    common::ClearActivityHistory(false, QDateTime());
    EXPECT_EQ(left(), QStringList{QStringLiteral("theirs")});
    // The checks above are EXPECTs, which do not end the test when they fail, so this line is
    // still reached then.
    core::run().CurrentUserName = savedUser;
}

} // namespace

#include "screenparameters_test.moc"
