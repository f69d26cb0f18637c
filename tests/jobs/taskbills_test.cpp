// The task bills screen driven as a user drives it, and the standard sell
// price a task bill's method gives a job line: the descriptor's, its lines'
// prices, or its lines' costs plus the markup.
#include "recordscreenstest.h"

#include "common/dbradiogroup.h"
#include "jobs/frmjobproperties.h"
#include "jobs/frmtaskbills.h"
#include "jobs/joblinepricing.h"
#include "platform/ui/grideditors.h"

#include <QGroupBox>
#include <QRadioButton>

namespace {

using jobs::TfrmTaskBills;

// Drives the task bills screen through its keys, buttons and grid cells, and checks both the
// screen's datasets and the rows committed to the database. SetUp writes the master rows whose
// prices, costs and units the expected values are worked out from. The screen tests get the form
// from open(), and those that need contents then call skOnLines, which leaves task bill SK-1
// current with its lines page showing. From there new lines are started with F5 and saved with F6,
// and the current record of qryDetailLines_ says which grid row is meant. The pricing test opens
// no screen: it asks the database procedure and the job line price engine for the same figures.
class TaskBillsTest : public recordstest::RecordScreensTest {
protected:
    void SetUp() override
    {
        RecordScreensTest::SetUp();
        // Needed before open(), which asks for the screen by its routine's name.
        jobs::RegisterJobRecordScreens();
        // The figures the tests count on: item A sells at 10 and costs 6, descriptor D sells at 50
        // and costs 30, labour RIGGER sells at 40 and catalogue line CAT-A at 8. SK-1 and TB2
        // exist here as descriptors only; each test adds the task bill rows it needs. CAT-A has
        // another unit and description than its linked item A, so a saved line shows which of the
        // two it was filled from.
        rows({QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "DESCRIPTORCATEGORY, DESCRIPTORSTATUS, STDSELLPRICE, DESCRIPTORUSE) values "
                             "('SK-1', 'Service kit', 'KIT', 'SERVICE', 'Active', 80, 'Task Bill Code')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "DESCRIPTORCATEGORY, DESCRIPTORSTATUS, STDSELLPRICE, DESCRIPTORUSE) values "
                             "('TB2', 'Rigging kit', 'EA', 'RIG', 'Active', 44, 'Task Bill Code')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "STDSELLPRICE, STANDARDCOST, DESCRIPTORUSE) values ('D', 'Callout', 'EA', 50, 30, "
                             "'General Purpose')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STANDARDCOST, "
                             "ONHANDQTY, AVAILABLEQTY) values ('A', 'Bolt', 'EA', 10, 6, 12, 5)"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STDSELLRATE) "
                             "values ('RIGGER', 'Rigger', 'HR', 40)"),
              QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESTATUS) values "
                             "('Marine', 7, 'Active')"),
              QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                             "STDSELLPRICE, LINKEDITEMCODE) values (7, 'CAT-A', 'Bolt from the catalogue', 'BOX', 8, 'A')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (PLANNEDITEMCOSTMETHOD, PLANNEDDESCRIPTORCOSTMETHOD, "
                             "PLANNEDTASKBILLCOSTMETHOD) values ('Standard', 'Standard', 'Standard')"),
              QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0")});
        // Comes after the rows, so that settings loaded here cannot predate the changes to
        // JOBRULES and SYSTEMMASTER.
        core::LoadSystemSettings();
        // Drops messages left from the set-up, so that lastMessageText() reports only what a test
        // itself provokes.
        ui::clearShownMessages();
    }

    // Opens the screen through its registered routine and finds it among the top-level windows,
    // since the call hands back no pointer. The first visible one is returned, so each test closes
    // its screen at the end. Null when none shows, which callers must check before use.
    TfrmTaskBills *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowTaskBills"), {});
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmTaskBills *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Replaces the edit's whole text: everything is selected first, so the first key typed
    // overwrites what was there. The focus stays in the edit, so a caller that needs the edit left
    // must move the focus itself.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // Reads the entry dataset's current record, so a value shows here before it is saved.
    // Declaring this name hides the base class's entry(), which takes a QString field.
    static QString entry(TfrmTaskBills *f, const char *field)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(field)).asString();
    }

    // The same for the current line of the contents; the result follows whichever record
    // qryDetailLines_ stands on.
    static QString line(TfrmTaskBills *f, const char *field)
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString();
    }

    // Takes the grid and row from the caller, because the lines grid here follows qryDetailLines_,
    // while the base class's setCell, hidden by this one, finds its row from qryMasterEntry_.
    // False means the model refused the value.
    static bool setCell(ui::TGridDBTableView *view, int row, const QString &field, const QVariant &value)
    {
        QAbstractItemModel *m = view->model();
        const bool written = m->setData(m->index(row, columnOf(view, field)), value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }

    // SK-1 saved with the contents 2 x A and 1 x D, shown on its Lines page.
    void skOnLines(TfrmTaskBills *f)
    {
        // Line numbers 10 and 20 are taken here, so the first line a test adds is expected to be
        // 30.
        rows({QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, STDSELLPRICEMETHOD, "
                             "MARKUPPERCENT) values ('SK-1', 'Service kit', 'From Descriptor', 0)"),
              QStringLiteral("insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                             "COMPONENTUNIT, COMPONENTQUANTITY) values ('SK-1', 10, 'Item Code', 'A', 'EA', 2)"),
              QStringLiteral("insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                             "COMPONENTUNIT, COMPONENTQUANTITY) values ('SK-1', 20, 'Descriptor Code', 'D', 'EA', 1)")});
        // The rows were written by SQL after the screen had opened, so its list must be read again
        // before SK-1 can be located.
        common::RefreshDataSet(*f->qryMaster_, false, false, false);
        // A fatal assertion leaves only this helper, not the calling test; it also requires the
        // helper to return void.
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("TASKBILLCODE"), QStringLiteral("SK-1")));
        f->pcMaster->setCurrentWidget(f->linesPage());
        // The screen may refuse the change of page, so the page is checked and the last message
        // printed as the likely reason.
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage()) << lastMessageText().toStdString();
    }

    // The code cell's button of the current line clicked.
    static void clickCodeButton(TfrmTaskBills *f)
    {
        ui::TGridDBTableView *grid = f->DBEntryView;
        // The row comes from the dataset's record number, so the line wanted must be the current
        // one.
        const QModelIndex at = grid->model()->index(f->qryDetailLines_->recNo(), columnOf(grid, QStringLiteral("COMPONENTCODE")));
        grid->setFocus();
        grid->setCurrentIndex(at);
        // The button belongs to the cell's editor, which exists only while the cell is being
        // edited; indexWidget() then returns it.
        grid->edit(at);
        auto *editor = qobject_cast<ui::TButtonEdit *>(grid->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        // A list that this opens has to have its answer arranged beforehand, as the catalogue test
        // does with pickRowHolding.
        editor->clickButton(0);
        settle();
    }
};

// The three methods over the same contents, by the procedure and by the
// price engine of a job line; a second task bill prices labour and
// catalogue components by their own sell prices.
TEST_F(TaskBillsTest, EachMethodGivesTheTaskBillsStandardPriceToTheJobLine)
{
    // SK-1 is inserted with its code alone, so that the method and markup read back below are the
    // ones the database fills in.
    rows({QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE) values ('SK-1')"),
          QStringLiteral("insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                         "COMPONENTUNIT, COMPONENTQUANTITY) values ('SK-1', 10, 'Item Code', 'A', 'EA', 2)"),
          QStringLiteral("insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                         "COMPONENTUNIT, COMPONENTQUANTITY) values ('SK-1', 20, 'Descriptor Code', 'D', 'EA', 1)"),
          QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, STDSELLPRICEMETHOD) values ('TB2', 'From Line Prices')"),
          QStringLiteral("insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                         "COMPONENTUNIT, COMPONENTQUANTITY) values ('TB2', 10, 'Labour Code', 'RIGGER', 'HR', 0.5)"),
          QStringLiteral("insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                         "COMPONENTUNIT, COMPONENTQUANTITY, LINKEDCATALOGUENAME) values ('TB2', 20, 'Catalogue Code', "
                         "'CAT-A', 'BOX', 3, 'Marine')")});
    EXPECT_EQ(committed(QStringLiteral("select STDSELLPRICEMETHOD || '|' || MARKUPPERCENT from TASKBILLMASTER "
                                       "where TASKBILLCODE = 'SK-1'"))
                  .toString(),
              QStringLiteral("From Descriptor|0.0000"));
    struct Case {
        const char *code;
        const char *method;
        const char *expected;
    };
    // For SK-1, line prices give 2 x 10 + 1 x 50 = 70. Line costs give 2 x 6 + 1 x 30 = 42, and 25
    // percent on top makes 52.50. The descriptor's own price is 80, whatever the lines hold.
    const Case cases[] = {
        {"SK-1", "From Line Prices", "70.0000"},
        {"SK-1", "From Line Costs", "52.5000"},
        {"SK-1", "From Descriptor", "80.0000"},
        {"TB2", "From Line Prices", "44.0000"}, // 0.5 x 40 + 3 x 8
    };
    jobs::JobPricingContext header;
    // An invalid QTime makes QDateTime use midnight, so the order is dated at the start of today.
    header.OrderDate = QDateTime(QDate::currentDate(), QTime());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.method);
        // The markup of 25 is set for every method, so the cases also show that it changes only
        // the line costs result: 70 and 80 come out without it.
        rows({QStringLiteral("update TASKBILLMASTER set STDSELLPRICEMETHOD = '%1', MARKUPPERCENT = 25 "
                             "where TASKBILLCODE = '%2'")
                  .arg(QLatin1String(c.method), QLatin1String(c.code))});
        EXPECT_EQ(committed(QStringLiteral("select STDPRICE from GET_TASKBILLSTDPRICE('%1')").arg(QLatin1String(c.code)))
                      .toString(),
                  QLatin1String(c.expected));
        jobs::JobLinePrice l;
        l.CodeType = QStringLiteral("Task Bill Code");
        l.Code = QLatin1String(c.code);
        l.Quantity = db::Decimal(1);
        l.Inserting = true;
        // The same price must come out of the engine for a newly inserted job line of quantity 1,
        // with only the code type and code given.
        ASSERT_TRUE(jobs::CalculateJobLinePrice(l, header, jobs::JobPriceEntered, true));
        // Compared as decimals, so the number of trailing zeros does not matter here, unlike in
        // the text comparison above.
        EXPECT_EQ(l.UnitPrice, db::Decimal::parse(QLatin1String(c.expected)));
    }
    // A descriptor with no task bill row is priced as the descriptor.
    EXPECT_EQ(committed(QStringLiteral("select STDPRICE from GET_TASKBILLSTDPRICE('D')")).toString(),
              QStringLiteral("50.0000"));
}

TEST_F(TaskBillsTest, ATaskBillTakesItsDescriptorsValuesAndIsChecked)
{
    // SK-1 must already be a task bill for the duplicate check below; TB2 is left as a descriptor
    // without one.
    rows({QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, STDSELLPRICEMETHOD) values ('SK-1', 'From Descriptor')")});
    TfrmTaskBills *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Task Bills"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    auto *code = f->findChild<ui::TButtonEdit *>(QStringLiteral("edtTaskBillCode"));
    EXPECT_TRUE(code->hasFocus());
    EXPECT_EQ(code->tag(), 1062);
    EXPECT_EQ(entry(f, "STDSELLPRICEMETHOD"), QStringLiteral("From Descriptor"));
    QStringList captions;
    // The order matters: the clicks below pick a button by its index, 0 for the descriptor, 1 for
    // line prices and 2 for line costs.
    for (QRadioButton *b : f->sellPriceButtons)
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"From Descriptor Std Sell Price", "Rolled Up Prices from Task Bill Lines",
                                     "Rolled Up Costs from Task Bill Lines"}));

    // The same code in another case is refused; a blank one too.
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Task Bill Code"));
    type(code, QStringLiteral("sk-1"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Task Bill Codes are not allowed"));
    // A refused save leaves the new entry open, so the code can be corrected and saved without
    // starting again.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);

    type(code, QStringLiteral("TB2"));
    // Moving to the notes leaves the code edit, as a user would, before the values copied from
    // descriptor TB2 are read.
    f->findChild<QWidget *>(QStringLiteral("memTaskBillNotes"))->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({entry(f, "TASKBILLDESCRIPTION"), entry(f, "TASKBILLUNIT"), entry(f, "TASKBILLCATEGORY"),
                           entry(f, "TASKBILLSTATUS"), entry(f, "STDSELLPRICE")}),
              QStringList({"Rigging kit", "EA", "RIG", "Active", "44.0000"}));

    // Only rolled-up costs take a markup, switched at once.
    auto *markup = f->findChild<QWidget *>(QStringLiteral("edtMarkup"));
    EXPECT_FALSE(markup->isEnabled());
    f->sellPriceButtons.at(1)->click();
    EXPECT_FALSE(markup->isEnabled());
    f->sellPriceButtons.at(2)->click();
    EXPECT_TRUE(markup->isEnabled());
    // Back to line prices before saving, so that the stored method is one without a markup when
    // the page is shown again.
    f->sellPriceButtons.at(1)->click();
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // The code can be typed only while the task bill is new; once saved it is locked.
    EXPECT_FALSE(code->isEnabled());
    // Saved with line prices: still read-only when shown again, editable
    // the moment line costs are chosen.
    f->pcMaster->setCurrentWidget(f->tsList);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_FALSE(markup->isEnabled());
    f->sellPriceButtons.at(2)->click();
    EXPECT_TRUE(markup->isEnabled());
    QTest::keyClick(f, Qt::Key_F6);
    // The price stays at the 44 taken from the descriptor, although the method is now line costs
    // and TB2 has no lines: saving the method does not overwrite this column.
    EXPECT_EQ(committed(QStringLiteral("select TASKBILLCATEGORY || '|' || STDSELLPRICE || '|' || STDSELLPRICEMETHOD "
                                       "from TASKBILLMASTER where TASKBILLCODE = 'TB2'"))
                  .toString(),
              QStringLiteral("RIG|44.0000|From Line Costs"));
    f->close();
}

TEST_F(TaskBillsTest, ContentsAreNumberedClearedOnAnotherTypeAndGoWithTheirTaskBill)
{
    TfrmTaskBills *f = open();
    ASSERT_TRUE(f);
    skOnLines(f);
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(), QStringLiteral("Task Bill Code: SK-1"));
    ui::TGridDBTableView *grid = f->DBEntryView;
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // Kept for the whole test, as the edits below all go to this one new line.
    const int row = f->qryDetailLines_->recNo();
    // The highest number, 20, plus 10.
    EXPECT_EQ(line(f, "LINENUMBER"), QStringLiteral("30"));
    EXPECT_EQ(line(f, "COMPONENTTYPE"), QStringLiteral("Item Code"));
    // Typed in lower case; the line takes the code as the item master spells it, along with that
    // item's unit and description.
    typeIntoCell(grid, row, columnOf(grid, QStringLiteral("COMPONENTCODE")), QStringLiteral("a"));
    // A quantity other than 0, so that the reset on a change of type can be seen.
    ASSERT_TRUE(setCell(grid, row, QStringLiteral("COMPONENTQUANTITY"), 3));
    EXPECT_EQ(QStringList({line(f, "COMPONENTCODE"), line(f, "COMPONENTUNIT"), line(f, "COMPONENTDESCRIPTION")}),
              QStringList({"A", "EA", "Bolt"}));

    // Another type: code, unit and description cleared, quantity 0.
    ASSERT_TRUE(setCell(grid, row, QStringLiteral("COMPONENTTYPE"), QStringLiteral("Labour Code")));
    EXPECT_EQ(QStringList({line(f, "COMPONENTCODE"), line(f, "COMPONENTUNIT"), line(f, "COMPONENTDESCRIPTION"),
                           line(f, "COMPONENTQUANTITY")}),
              QStringList({"", "", "", "0"}));
    typeIntoCell(grid, row, columnOf(grid, QStringLiteral("COMPONENTCODE")), QStringLiteral("rigger"));
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // The line was saved with its quantity still 0, and it kept the number given when it was
    // started.
    EXPECT_EQ(committed(QStringLiteral("select COMPONENTCODE || '|' || COMPONENTUNIT || '|' || LINENUMBER "
                                       "from TASKBILLCONTENTS where COMPONENTTYPE = 'Labour Code'"))
                  .toString(),
              QStringLiteral("RIGGER|HR|30"));

    // Deleting the task bill takes its contents.
    f->pcMaster->setCurrentWidget(f->tsList);
    // F8 acts on the task bill here because its list page is showing. SK-1 is the only one, so
    // both tables must end up empty, including the line added above.
    QTest::keyClick(f, Qt::Key_F8);
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from TASKBILLMASTER")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TASKBILLCONTENTS")), 0);
    f->close();
}

// A catalogue line whose linked item is taken (Yes) becomes an item line
// of quantity 0; declined (No) it keeps the catalogue's code, description,
// unit and name.
TEST_F(TaskBillsTest, ACatalogueContentOffersItsLinkedItem)
{
    TfrmTaskBills *f = open();
    ASSERT_TRUE(f);
    skOnLines(f);
    struct Case {
        ui::ModalResult answer;
        const char *expected;
    };
    // Type, code, unit, description, quantity and catalogue name, as the query below joins them.
    // The item line ends in an empty name because it no longer refers to the catalogue.
    const Case cases[] = {
        {ui::mrYes, "Item Code|A|EA|Bolt|0|"},
        {ui::mrNo, "Catalogue Code|CAT-A|BOX|Bolt from the catalogue|0|Marine"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // Each pass adds its own line, 30 and then 40, so the highest line number always belongs
        // to the case in hand.
        QTest::keyClick(f, Qt::Key_F5);
        ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
        ASSERT_TRUE(setCell(f->DBEntryView, f->qryDetailLines_->recNo(), QStringLiteral("COMPONENTTYPE"),
                            QStringLiteral("Catalogue Code")));
        QStringList questions;
        // Holds references to this pass's variables, so it must be replaced before the pass ends;
        // answerQuestions does that below.
        ui::setMessageAnswerer([&questions, &c](const ui::MessageRequest &r) {
            if (r.kind != ui::MsgKind::Confirmation)
                return ui::modalResultOf(r.defaultButton);
            questions << r.text;
            // The cast gives both returns the same type, which a lambda without a declared return
            // type requires.
            return int(c.answer);
        });
        // The only catalogue is taken without asking; its line is chosen.
        pickRowHolding(QStringLiteral("CAT-A"));
        clickCodeButton(f);
        EXPECT_TRUE(pickedListTitle.startsWith(QStringLiteral("Select a Catalogue Item")));
        // Exactly one question is expected. Its 12 and 5 are item A's on-hand and available
        // quantities from SetUp.
        EXPECT_EQ(questions, QStringList{QStringLiteral("The Item Code Linked to this Catalogue Code has Stock of ( 12 / "
                                                        "Avail 5 EA ), do you wish to use it instead?")});
        answerQuestions(ui::mrYes);
        activate(f);
        // Escape goes to whatever holds the focus, such as a cell editor still open after the
        // button click, so that the save starts from a grid at rest.
        if (QWidget *w = QApplication::focusWidget())
            QTest::keyClick(w, Qt::Key_Escape);
        settle();
        QTest::keyClick(f, Qt::Key_F6);
        ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
        // The name is coalesced because joining a null would make the whole text null; the cast
        // drops the quantity's decimals.
        EXPECT_EQ(committed(QStringLiteral("select COMPONENTTYPE || '|' || COMPONENTCODE || '|' || COMPONENTUNIT || '|' "
                                           "|| COMPONENTDESCRIPTION || '|' || cast(COMPONENTQUANTITY as integer) || '|' "
                                           "|| coalesce(LINKEDCATALOGUENAME, '') from TASKBILLCONTENTS "
                                           "where LINENUMBER = (select max(LINENUMBER) from TASKBILLCONTENTS)"))
                      .toString(),
                  QLatin1String(c.expected));
    }
    f->close();
}

// Rows dropped from the drag list become contents of quantity 1, after a
// new line left without its code gives way.
TEST_F(TaskBillsTest, ItemsDroppedFromTheDragListBecomeContentsOfQuantityOne)
{
    // A second item with its own unit, so that each dropped row can be told apart in the result.
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('B', 'Nut', 'BAG')")});
    TfrmTaskBills *f = open();
    ASSERT_TRUE(f);
    skOnLines(f);
    // Sorted by code, so A comes before B and gets the lower line number.
    documentstest::DragListOfItems drag(QStringLiteral("select SYSUNIQUEID, ITEMCODE from ITEMMASTER order by ITEMCODE"), 2);
    // Starts a line and leaves it without a code, the state the drop has to cope with.
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // The drop handler is called directly with the list; no mouse drag is simulated.
    f->DBEntryViewDragDrop(drag.list);
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // The abandoned line uses up no number: A gets 30 and B gets 40. Lines up to 20 came from
    // skOnLines and are left out.
    EXPECT_EQ(committed(QStringLiteral("select list(LINENUMBER || ':' || COMPONENTCODE || ':' || COMPONENTUNIT || ':' || "
                                       "cast(COMPONENTQUANTITY as integer), ',') from (select * from TASKBILLCONTENTS "
                                       "where LINENUMBER > 20 order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("30:A:EA:1,40:B:BAG:1"));
    f->close();
}

} // namespace
