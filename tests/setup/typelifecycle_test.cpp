// What the Types editor does around a record: the defaults of new rows,
// the key columns locked and opened, the follow-up of Item Rules (site
// costing, container tracking), the tax breakdown, the rules that follow
// the current row, and the general-ledger settings panel.

#include "setuptest.h"

#include "common/commonsettings.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "core/frmworking.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/systemsettings.h"
#include "platform/ui/dbcontrols.h"
#include "setup/typeseditor/frmeditdefault.h"
#include "setup/typeseditor/typecatalogue.h"
#include "setup/typeseditor/typesecrets.h"

#include <QLabel>
#include <QPushButton>

namespace {

using setup::TfrmEditDefault;

// Drives the Types editor the way the program does, with clicks on its buttons and writes to its
// current row, then compares the state of the data set, the messages shown and what the database
// has committed. Tests that need an editor get it from open(), put the row into edit or insert,
// change it and save, cancel or close. Message answers, the script updater and the common settings
// are shared by the whole process, so a test sets what it depends on before the click that uses
// it. Two tests go further down and check the widths of enciphered columns against the rules and
// the schema.
class TypeLifeCycleTest : public setuptest::SetupTest {
protected:
    // The caller gets a plain pointer to a form that has been prepared and activated, in that
    // order. A failed activation is recorded but the form is still returned, so the test carries
    // on and may report further failures that follow from it.
    TfrmEditDefault *open(int type, bool offerDefault = false, const QString &parentKey = QString())
    {
        auto *f = new TfrmEditDefault(type, offerDefault, parentKey);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }
    // Taking last() of an empty list is not allowed, hence the test for it. The empty string that
    // results stands for no message, and that makes the function fit for use in failure texts as
    // well as in comparisons.
    QString lastMessage() const
    {
        const QStringList texts = messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }
    // Writes to the field of the current row and not through the cell's editor, so neither a
    // locked cell nor an editor's length limit stands in the way. The data set has to be in edit
    // or insert already; callers see to that with edit() or a click on Add.
    static void set(TfrmEditDefault *f, const QString &field, const QVariant &value)
    {
        f->qryTypes_->fieldByName(field).setValue(value);
    }
    // Takes the answer from the model's flags, with recNo() used directly as the model row, so the
    // result is for the current record only. Either flag is enough: a check box that can be ticked
    // but not typed into also counts as editable.
    static bool editable(TfrmEditDefault *f, const QString &field)
    {
        const int column = columnOf(f->DBView, field);
        return f->DBView->model()->flags(f->DBView->model()->index(f->qryTypes_->recNo(), column))
               & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    }
    // Builds the path of the connected database at run time, so comparisons with DATABASEPATH hold
    // on whatever machine and file the tests run.
    static QString here() { return core::ConnectedSiteAndFile(*core::dmModule()->IBDatabase); }
};

// New rows that start from what the database holds.
TEST_F(TypeLifeCycleTest, NewRowsStartFromTheDatabase)
{
    TfrmEditDefault *gl = open(141);
    QTest::mouseClick(gl->btnAdd, Qt::LeftButton);
    // Read while the row is still being inserted, which shows that the path arrives with Add and
    // not with Save. The Cancel that follows drops the row again.
    EXPECT_EQ(gl->qryTypes_->fieldByName(QStringLiteral("DATABASEPATH")).asString(), here());
    QTest::mouseClick(gl->btnCancel, Qt::LeftButton);
    gl->close();

    // This line is the source of the defaults below. Its SYSUNIQUEID, 4242, is also the parent key
    // given to open(), and that key is the link between the new row and this line, so the line has
    // to be there before Add is clicked.
    exec(QStringLiteral("insert into TIMESHEETLINES (TIMESHEETBATCHNO, HOURSWORKED, SYSUNIQUEID) values (12, 7.5, 4242)"));
    TfrmEditDefault *assets = open(154, false, QStringLiteral("4242"));
    QTest::mouseClick(assets->btnAdd, Qt::LeftButton);
    EXPECT_EQ(assets->qryTypes_->fieldByName(QStringLiteral("TIMESHEETBATCHNO")).asInt(), 12);
    EXPECT_EQ(assets->qryTypes_->fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).asInt64(), 4242);
    // The hours are compared as a double because 7.5 would not survive as a whole number. Batch
    // 12, key 4242 and 7.5 hours all come from the one inserted line, and nothing is typed into
    // the new row.
    EXPECT_DOUBLE_EQ(assets->qryTypes_->fieldByName(QStringLiteral("ALLOCATEDHOURS")).asDouble(), 7.5);
    QTest::mouseClick(assets->btnCancel, Qt::LeftButton);
}

// The key columns by the type's lock table.
TEST_F(TypeLifeCycleTest, KeyColumnsLockByType)
{
    TfrmEditDefault *layouts = open(194);
    // This type starts with its first column open. One round of Add and Cancel leaves it locked,
    // and the next Add opens it again, so the order of the clicks here is what brings out the
    // three states.
    EXPECT_FALSE(layouts->DBView->column(0)->readOnly);
    QTest::mouseClick(layouts->btnAdd, Qt::LeftButton);
    QTest::mouseClick(layouts->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(layouts->DBView->column(0)->readOnly);
    QTest::mouseClick(layouts->btnAdd, Qt::LeftButton);
    EXPECT_FALSE(layouts->DBView->column(0)->readOnly);
    QTest::mouseClick(layouts->btnCancel, Qt::LeftButton);
    layouts->close();

    TfrmEditDefault *menus = open(106);
    // Unlike the layouts above, this type has its first three columns locked as soon as it opens.
    // A new row then opens the first and the third, while the second stays locked even there.
    for (int c : {0, 1, 2})
        EXPECT_TRUE(menus->DBView->column(c)->readOnly) << c;
    QTest::mouseClick(menus->btnAdd, Qt::LeftButton);
    EXPECT_FALSE(menus->DBView->column(0)->readOnly);
    EXPECT_TRUE(menus->DBView->column(1)->readOnly);
    EXPECT_FALSE(menus->DBView->column(2)->readOnly);
    QTest::mouseClick(menus->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(menus->DBView->column(0)->readOnly);
    // The third column as the new row left it.
    EXPECT_FALSE(menus->DBView->column(2)->readOnly);
}

// Site costing asks before the rows are made, and makes one per item and
// site when answered Yes; switching it off asks nothing.
TEST_F(TypeLifeCycleTest, SiteCostingAsksAndMakesTheItemSiteRows)
{
    // Two sites and the three items below make 2 x 3 = 6 pairs, the number the final count is held
    // against.
    for (const char *site : {"MAIN", "NORTH"})
        exec(QStringLiteral("insert into COMPANYADDRESSES (SITENAME) values ('%1')").arg(QLatin1String(site)));
    for (const char *item : {"A1", "B2", "C3"})
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, REORDERQTY, LASTCOST, SYSUNIQUEID) "
                            "values ('%1', 'x', 4, 2.5, gen_id(SYSUNIQUEID, 1))")
                 .arg(QLatin1String(item)));
    // One of the six pairs, A1 at MAIN, exists beforehand. The run therefore has five to add: a
    // count of 6 afterwards shows that the existing pair was neither doubled nor dropped, where a
    // blind insert of every pair would give 7.
    exec(QStringLiteral("insert into ITEMSITEMASTER (ITEMCODE, SITENAME, SYSUNIQUEID) values ('A1', 'MAIN', 99)"));
    TfrmEditDefault *f = open(1004);
    const QString question = QStringLiteral("Are you sure wish to set Site Costing? This will create records for every "
                                            "Site/Item combination and may take some time to run");

    // Set before the click, because the question is put and answered inside the handling of Save.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    f->qryTypes_->edit();
    set(f, QStringLiteral("COSTBYSITE"), 1);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{question});
    // Answering No gives up the save but not the entry: the row remains in edit with COSTBYSITE
    // still set, and the table still holds only the pair inserted by the test.
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Edit);
    EXPECT_TRUE(f->qryTypes_->fieldByName(QStringLiteral("COSTBYSITE")).asBool());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMSITEMASTER")).toInt(), 1);

    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    ui::clearShownMessages();
    // The same pending edit is saved a second time without touching the field. The question comes
    // again since the change is still uncommitted, and the cleared message list lets the
    // comparison see this round alone.
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{question});
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMSITEMASTER")).toInt(), 6);
    // B2 at NORTH had no row before, so its values show where new rows get theirs: reorder
    // quantity 4 and last cost 2.5 are those of the item in ITEMMASTER.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMSITEMASTER where ITEMCODE='B2' and SITENAME='NORTH' "
                                       "and REORDERQTY=4 and LASTCOST=2.5"))
                  .toInt(),
              1);
    // The wait message is closed after the save.
    EXPECT_TRUE(!core::WorkingForm() || !core::WorkingForm()->isVisible());

    // The answerer still says Yes, so a question asked here would pass without any other sign.
    // Only the emptied message list can show that switching off asks nothing.
    ui::clearShownMessages();
    f->qryTypes_->edit();
    set(f, QStringLiteral("COSTBYSITE"), 0);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
}

// A container-tracking mode the stock refuses goes back, and the reason is
// shown; one the stock allows holds at once.
TEST_F(TypeLifeCycleTest, ContainerTrackingIsCheckedAgainstTheStock)
{
    // A graded item with stock that carries grade A is the obstacle: the stock line inserted next,
    // and not the item's GRADETRACKED flag alone, is what makes the mode unacceptable, as the
    // second half of the test shows.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, GRADETRACKED, SYSUNIQUEID) "
                        "values ('G1', 'graded', 1, gen_id(SYSUNIQUEID, 1))"));
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE, INVENTORYQTY, ITEMGRADE, SYSUNIQUEID) "
                        "values ('G1', 5, 'A', gen_id(SYSUNIQUEID, 1))"));
    // The setting is shared by the whole process and may hold anything by now. Giving it a known
    // value before the editor opens lets the later comparisons show what the save did to it.
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("No Tracking");
    TfrmEditDefault *f = open(1004);
    f->qryTypes_->edit();
    set(f, QStringLiteral("CONTAINERTRACKING"), QStringLiteral("Use Grade for Tracking"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // A refusal here differs from the No of site costing: the save ends with the row in browse and
    // the former mode in the table, instead of holding the row open with the refused value.
    EXPECT_EQ(committed(QStringLiteral("select CONTAINERTRACKING from ITEMRULES")).toString(),
              QStringLiteral("No Tracking"));
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    // Exactly one message is required, and the test stops here otherwise. Only its beginning is
    // compared next, the part that names the item and the grades.
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Item G1 holds stock with grades"))) << lastMessage().toStdString();
    EXPECT_TRUE(!core::WorkingForm() || !core::WorkingForm()->isVisible());
    EXPECT_EQ(common::commonSettings().ContainerTrackingStyle, QStringLiteral("No Tracking"));

    // The one thing changed between the two attempts is the grade on the stock line. The item is
    // still marked as graded, so the acceptance that follows depends on the stock held.
    exec(QStringLiteral("update INVENTORY set ITEMGRADE=null"));
    ui::clearShownMessages();
    f->qryTypes_->edit();
    set(f, QStringLiteral("CONTAINERTRACKING"), QStringLiteral("Use Grade for Tracking"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select CONTAINERTRACKING from ITEMRULES")).toString(),
              QStringLiteral("Use Grade for Tracking"));
    // The item screens follow without a new log-in.
    EXPECT_EQ(common::commonSettings().ContainerTrackingStyle, QStringLiteral("Use Grade for Tracking"));
}

// A composite tax code's components: the next sequence, the grid enabled
// only for a code that is not standard, the actions moving with the focus.
TEST_F(TypeLifeCycleTest, TaxBreakdownFollowsTheCode)
{
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE, SYSUNIQUEID) values "
                        "('GST', 'Goods', 10, 'Standard', gen_id(SYSUNIQUEID, 1))"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE, SYSUNIQUEID) values "
                        "('PST', 'Provincial', 5, 'Standard', gen_id(SYSUNIQUEID, 1))"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE, SYSUNIQUEID) values "
                        "('HST', 'Both', 0, 'Compound', gen_id(SYSUNIQUEID, 1))"));
    // The sequences leave a gap so that the numbering rule can be told apart from others: the new
    // row below gets 55, which is the highest value 45 plus 10. Counting rows or continuing from
    // the first one would give another number.
    for (int sequence : {20, 45})
        exec(QStringLiteral("insert into TAXCODEBREAKDOWN (TAXCODE, CHILDTAXCODE, CHILDSEQUENCE, SYSUNIQUEID) values "
                            "('HST', 'GST', %1, gen_id(SYSUNIQUEID, 1))")
                 .arg(sequence));
    TfrmEditDefault *f = open(2);
    // locate() moves the current row, and the breakdown grid and the rate cell are expected to
    // follow at once. They are opposites: a standard code has its own rate and no components, a
    // compound one has components and a locked rate.
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("TAXCODE"), QStringLiteral("GST")));
    EXPECT_FALSE(f->DBViewTaxBreakdown->isEnabled());
    EXPECT_TRUE(editable(f, QStringLiteral("TAXRATE")));
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("TAXCODE"), QStringLiteral("HST")));
    EXPECT_TRUE(f->DBViewTaxBreakdown->isEnabled());
    EXPECT_FALSE(editable(f, QStringLiteral("TAXRATE")));

    // Focus decides which of the two data sets the record buttons work on. The pending events are
    // run first, so that the change of focus has been taken in before Add is clicked.
    f->DBViewTaxBreakdown->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->pnlTax->palette().color(QPalette::Window), QColor(0, 0, 255));
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    // The field writes below need a component row in insert, so the test ends here without one.
    // The tax code's own data set must stay in browse, which shows that Add went to one grid only.
    ASSERT_EQ(f->qryTaxBreakdown_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryTaxBreakdown_->fieldByName(QStringLiteral("CHILDSEQUENCE")).asInt(), 55);
    EXPECT_EQ(f->qryTaxBreakdown_->fieldByName(QStringLiteral("TAXCODE")).asString(), QStringLiteral("HST"));
    // Only the child code is filled in by hand. The parent code HST and the sequence were set by
    // Add, so the save has to succeed on those defaults.
    f->qryTaxBreakdown_->fieldByName(QStringLiteral("CHILDTAXCODE")).setValue(QStringLiteral("PST"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(f->qryTaxBreakdown_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from TAXCODEBREAKDOWN where TAXCODE='HST'")).toInt(), 3);

    // Going back to the main grid takes the blue off the panel, the sign that the buttons have
    // returned to the tax codes.
    f->DBView->setFocus();
    QCoreApplication::processEvents();
    EXPECT_NE(f->pnlTax->palette().color(QPalette::Window), QColor(0, 0, 255));
}

// Keys typed into a cell that cannot be edited do nothing: no search by
// typing moves to another code for the next keys to change.
TEST_F(TypeLifeCycleTest, KeysInALockedCellChangeNoOtherRow)
{
    // T1 has the rate 10, which begins with the 1 typed further down. Qt's search by typing would
    // thus have a row to jump to, and the 5 after it would land on that row.
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE, SYSUNIQUEID) values "
                        "('T1', 'Standard rate', 10, 'Standard', gen_id(SYSUNIQUEID, 1))"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE, SYSUNIQUEID) values "
                        "('T9', 'Both', 0, 'Compound', gen_id(SYSUNIQUEID, 1))"));
    // Puts the whole table into one string, ordered by code, so a single comparison notices a
    // change in any of these columns on any row. The coalesce calls matter: joining a null makes
    // the whole text null, and list() leaves nulls out, so such a row would vanish from the
    // string. A null rate shows as '-', apart from 0.00.
    const QString rows = QStringLiteral(
        "select list(TAXCODE || ':' || coalesce(CODEDESCRIPTION, '') || ':' || coalesce(cast(TAXRATE as "
        "numeric(9,2)), '-') || ':' || coalesce(TAXTYPE, ''), '|') from (select * from TAXCODES "
        "order by TAXCODE)");
    const QString before = committed(rows).toString();
    TfrmEditDefault *f = open(2);
    ui::TGridDBTableView *view = f->DBView;
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("TAXCODE"), QStringLiteral("T9")));
    const int row = f->qryTypes_->recNo();
    const QModelIndex rate = view->model()->index(row, columnOf(view, QStringLiteral("TAXRATE")));
    // The click goes to the viewport because visualRect() is given in the viewport's coordinates,
    // not in those of the view with its headers.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(rate).center());
    QCoreApplication::processEvents();
    for (const char *key : {"1", "5"}) {
        // The focus widget is looked up again for each key, since the key before may have opened
        // an editor or moved the focus.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(key));
        QCoreApplication::processEvents();
    }
    // F6 saves, so an edit slipped in by the two digits would be written now and show up in the
    // comparison with the earlier table text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("TAXCODE")).asString(), QStringLiteral("T9"));
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(rows).toString(), before);

    // A new code typed cell by cell: only the new row is written.
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    const QModelIndex code = view->model()->index(f->qryTypes_->recNo(), columnOf(view, QStringLiteral("TAXCODE")));
    view->setCurrentIndex(code);
    view->setFocus();
    // Types as a user would: the first letter can open the cell's editor, which then has the focus
    // for the others, so the target is looked up per letter. The Tab ends the cell and moves on to
    // the next one.
    const auto typeThenTab = [](const QString &text) {
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    typeThenTab(QStringLiteral("T5"));
    typeThenTab(QStringLiteral("Reduced"));
    typeThenTab(QStringLiteral("15")); // the rate is locked until the type is Standard
    // The type is typed into the last cell and not ended with a Tab, so Save finds that cell still
    // open and has to take its text along.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Composite"));
    QCoreApplication::processEvents();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
    const QString after = committed(rows).toString();
    // T5 is stored with 0.00 and not 15, because the digits were typed while its rate cell was
    // locked. T1 in front and T9 at the end read as they did when inserted.
    EXPECT_TRUE(after.startsWith(QStringLiteral("T1:Standard rate:10.00:Standard|T5:Reduced:0.00:Composite|")))
        << after.toStdString();
    EXPECT_TRUE(after.endsWith(QStringLiteral("|T9:Both:0.00:Compound"))) << after.toStdString();
}

// Cells and editors that follow the row.
TEST_F(TypeLifeCycleTest, CellsFollowTheRow)
{
    TfrmEditDefault *periods = open(103);
    QTest::mouseClick(periods->btnAdd, Qt::LeftButton);
    set(periods, QStringLiteral("PERIOD2STARTDATETYPE"), QStringLiteral("FixedDate"));
    // The row is not saved between the two settings, so the cells follow the pending value of the
    // field. FixedDate opens the date and shuts both offset cells; None shuts all three.
    EXPECT_TRUE(editable(periods, QStringLiteral("PERIOD2STARTFIXEDDATE")));
    EXPECT_FALSE(editable(periods, QStringLiteral("PERIOD2STARTOFFSETTYPE")));
    EXPECT_FALSE(editable(periods, QStringLiteral("PERIOD2STARTOFFSET")));
    set(periods, QStringLiteral("PERIOD2STARTDATETYPE"), QStringLiteral("None"));
    for (const char *field : {"PERIOD2STARTFIXEDDATE", "PERIOD2STARTOFFSETTYPE", "PERIOD2STARTOFFSET"})
        EXPECT_FALSE(editable(periods, QString::fromLatin1(field))) << field;
    QTest::mouseClick(periods->btnCancel, Qt::LeftButton);
    periods->close();

    exec(QStringLiteral("insert into USERDEFINEDCONSTANTS (CONSTANTNAME, CONSTANTTYPE, CONSTANTVALUE, SYSUNIQUEID) "
                        "values ('FLAG', 'yes/no', '1', gen_id(SYSUNIQUEID, 1))"));
    exec(QStringLiteral("insert into USERDEFINEDCONSTANTS (CONSTANTNAME, CONSTANTTYPE, CONSTANTVALUE, SYSUNIQUEID) "
                        "values ('TINT', 'Colour', 'red', gen_id(SYSUNIQUEID, 1))"));
    TfrmEditDefault *constants = open(104);
    ui::TGridColumn *value = constants->DBView->columnByFieldName(QStringLiteral("CONSTANTVALUE"));
    ASSERT_TRUE(constants->qryTypes_->locate(QStringLiteral("CONSTANTNAME"), QStringLiteral("FLAG")));
    // propertiesAt() gives the editor for one row, while properties belongs to the whole column.
    // The yes/no constant gets a check box of its own, and the colour constant falls back to the
    // column's kind.
    EXPECT_EQ(value->propertiesAt(constants->qryTypes_->recNo()).kind, ui::EditorKind::CheckBox);
    ASSERT_TRUE(constants->qryTypes_->locate(QStringLiteral("CONSTANTNAME"), QStringLiteral("TINT")));
    EXPECT_EQ(value->propertiesAt(constants->qryTypes_->recNo()).kind, value->properties.kind);
    constants->close();

    // A tile of a system action takes the action's caption when the user
    // moves on.
    TfrmEditDefault *tiles = open(191);
    QTest::mouseClick(tiles->btnAdd, Qt::LeftButton);
    set(tiles, QStringLiteral("TILEACTION"), QStringLiteral("acItems|Items"));
    const int caption = columnOf(tiles->DBView, QStringLiteral("TILECAPTION"));
    // The caption is looked at only after the current cell has moved to another column and the
    // pending events have run, since leaving the cell is the moment at which the caption is
    // filled.
    tiles->DBView->setCurrentIndex(tiles->DBView->model()->index(tiles->qryTypes_->recNo(), caption));
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles->qryTypes_->fieldByName(QStringLiteral("TILECAPTION")).asString(), QStringLiteral("Items"));
    QTest::mouseClick(tiles->btnCancel, Qt::LeftButton);

    // A job type's "Create an Item" is reachable as soon as it is not invoiced.
    TfrmEditDefault *jobs = open(52);
    QTest::mouseClick(jobs->btnAdd, Qt::LeftButton);
    set(jobs, QStringLiteral("INVOICESTYLE"), QStringLiteral("Standard"));
    EXPECT_FALSE(editable(jobs, QStringLiteral("OUTPUTITEM")));
    set(jobs, QStringLiteral("INVOICESTYLE"), QStringLiteral("No Invoice"));
    EXPECT_TRUE(editable(jobs, QStringLiteral("OUTPUTITEM")));
    QTest::mouseClick(jobs->btnCancel, Qt::LeftButton);
}

// The ledger settings panel by the row's style, the path warning, the
// Xero delete question and the secrets kept enciphered.
TEST_F(TypeLifeCycleTest, LedgerSettingsFollowTheRowsStyle)
{
    // The path is passed as a parameter, so characters in it that mean something in SQL do no
    // harm. This row matches the connected database and the next one does not, which gives one row
    // for each state of the path warning.
    exec(QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, DATABASEPATH, SYSUNIQUEID) "
                        "values ('MYOB Link', :P, 1)"),
         {{QStringLiteral("P"), here()}});
    exec(QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, DATABASEPATH, SYSUNIQUEID) "
                        "values ('Xero', 'otherhost:/db/other.fdb', 2)"));
    TfrmEditDefault *f = open(141);
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("ACCLINKOUTPUTSTYLE"), QStringLiteral("MYOB Link")));
    EXPECT_FALSE(f->pnlAccounting->isVisible());
    EXPECT_FALSE(f->pnlGLPath->isVisible());
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("ACCLINKOUTPUTSTYLE"), QStringLiteral("Xero")));
    EXPECT_TRUE(f->pnlAccounting->isVisible());
    EXPECT_TRUE(f->btnSetup->isVisible());
    // For this style the panel offers the token and the setup button but neither user name nor
    // password, and the token is masked on the screen.
    EXPECT_FALSE(f->edtUsername->isVisible());
    EXPECT_FALSE(f->edtPassword->isVisible());
    EXPECT_TRUE(f->edtAPIToken->isVisible());
    EXPECT_EQ(f->edtAPIToken->echoMode(), QLineEdit::Password);

    // Another database's path: red, with the warning; Refresh takes this one.
    EXPECT_TRUE(f->pnlGLPath->isVisible());
    EXPECT_EQ(f->lblGLPath->text(), QStringLiteral("Database path in red does not match currently connected database, "
                                                   "if you want to post using current database please click refresh "
                                                   "button"));
    ui::TGridColumn *path = f->DBView->columnByFieldName(QStringLiteral("DATABASEPATH"));
    ui::TGridColumn::CellStyle style;
    // The style is handed in and filled for the given row, so the red belongs to this row's cell
    // and not to the column.
    path->cellStyle(f->qryTypes_->recNo(), style);
    EXPECT_EQ(style.textColour, QColor(Qt::red));
    // Refresh commits by itself: the new path is read from the database without a click on Save,
    // and the warning has gone by then.
    QTest::mouseClick(f->btnGLRefresh, Qt::LeftButton);
    EXPECT_FALSE(f->pnlGLPath->isVisible());
    EXPECT_EQ(committed(QStringLiteral("select DATABASEPATH from GENERALLEDGERSETTINGS where SYSUNIQUEID=2")).toString(),
              here());

    // The secrets: clear on the panel, enciphered in the table.
    f->qryTypes_->edit();
    set(f, QStringLiteral("PASSWORD"), QStringLiteral("pa55"));
    set(f, QStringLiteral("APITOKEN"), QStringLiteral("tok-123"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
    const QString stored = committed(QStringLiteral("select APITOKEN from GENERALLEDGERSETTINGS where SYSUNIQUEID=2")).toString();
    EXPECT_NE(stored, QStringLiteral("tok-123"));
    // Being different from the clear text is not enough, since an empty column is different too.
    // Together the two checks show that something was stored and that it is not the token as
    // typed.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(committed(QStringLiteral("select PASSWORD from GENERALLEDGERSETTINGS where SYSUNIQUEID=2")).toString(),
              QStringLiteral("pa55"));
    EXPECT_EQ(f->edtAPIToken->text(), QStringLiteral("tok-123"));
    // The identifier is given on save.
    EXPECT_FALSE(committed(QStringLiteral("select OAUTHUID from GENERALLEDGERSETTINGS where SYSUNIQUEID=2"))
                     .toString()
                     .isEmpty());

    // Update saves, brings the scripts up to date and shows them.
    QStringList updates;
    // The updater is a hook for the whole process, reached by reference. A copy is kept and put
    // back right after the click, because the replacement captures the local list and must not be
    // called once this test has returned.
    setup::AccountingScriptUpdater saved = setup::accountingScriptUpdater();
    setup::accountingScriptUpdater() = [&](const QString &style, const QString &version, bool, bool) {
        updates << style + QLatin1Char('/') + version;
        return true;
    };
    QTest::mouseClick(f->btnUpdate, Qt::LeftButton);
    setup::accountingScriptUpdater() = saved;
    // The click calls the updater once, with the style of the current row and an empty version,
    // hence nothing after the slash.
    EXPECT_EQ(updates, QStringList{QStringLiteral("Xero/")});

    // Deleting the Xero row asks first; No keeps it.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    ui::clearShownMessages();
    // The row is located afresh, so that the delete is known to meet the Xero row whatever the
    // update did to the current position. After the No both ledger rows are still in the table.
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("ACCLINKOUTPUTSTYLE"), QStringLiteral("Xero")));
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("This will Delete the GL Settings Record Immediately and "
                                                         "Disconnect the App from Xero within 24 Hours\n"
                                                         "Are you sure you wish to continue?")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from GENERALLEDGERSETTINGS")).toInt(), 2);
}

} // namespace

namespace {

// Every column kept enciphered, by the catalogue and the settings screens,
// is wide enough for the enciphered form of its longest clear value.
TEST_F(TypeLifeCycleTest, SecretColumnsHoldTheirLongestValues)
{
    // Widths worked out by hand: 5 + 4 * ceil((12 + bytes + 16) / 3), the
    // clear text counted at four bytes a character.
    const struct {
        // Worked for 255 characters: 255 x 4 = 1020 bytes, plus 12 and 16 makes 1048, a third of
        // that rounded up is 350, times 4 is 1400, plus 5 is 1405. In the same way 100 characters
        // give 577 and 50 give 309. A change to a rule's length needs its figure here worked out
        // again.
        const char *table, *column;
        int needed;
    } expected[] = {{"GENERALLEDGERSETTINGS", "APITOKEN", 1405},  // 255 characters
                    {"GENERALLEDGERSETTINGS", "PASSWORD", 577},   // 100 characters
                    {"EMAILLINK", "FTPPASS", 577},                // 100 characters
                    {"SYSTEMMASTER", "COMPANYNAME", 309}};        // 50 characters
    QStringList marked;
    for (const setup::TypeDefinition &d : setup::TypeDefinitions())
        for (const QString &c : d.SecretColumns)
            marked << d.TableName.toUpper() + QLatin1Char('.') + c.toUpper();
    // Added by hand, as this column belongs to a settings screen and is not taken from the
    // catalogue loop above.
    marked << QStringLiteral("SYSTEMMASTER.COMPANYNAME");
    // Types that share a table can name the same column more than once. Without this step the
    // comparison of the two lists at the end would fail on the repeats.
    marked.removeDuplicates();
    QStringList listed;
    for (const auto &e : expected) {
        const QString name = QString::fromLatin1(e.table) + QLatin1Char('.') + QString::fromLatin1(e.column);
        SCOPED_TRACE(name.toStdString());
        listed << name;
        const setup::SecretColumnRule *rule = setup::FindSecretColumnRule(QString::fromLatin1(e.table),
                                                                          QString::fromLatin1(e.column));
        // A column without a rule gives a null pointer, so the test stops here before the rule is
        // dereferenced.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(setup::SecretColumnWidth(*rule), e.needed);
        // Firebird keeps a column's length with the domain it is based on, hence the join from
        // RDB$RELATION_FIELDS to RDB$FIELDS. The length is counted in characters. A column that
        // does not exist reads as 0 and fails the comparison below.
        const int width = committed(QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r "
                                                   "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                                   "where r.RDB$RELATION_NAME = '%1' and r.RDB$FIELD_NAME = '%2'")
                                        .arg(QLatin1String(e.table), QLatin1String(e.column)))
                              .toInt();
        EXPECT_GE(width, e.needed);
    }
    // Both lists are sorted since the catalogue's order has nothing to do with the table above.
    // Equality then works in both directions: a newly marked column without a figure fails, and so
    // does a figure whose column is no longer marked.
    marked.sort();
    listed.sort();
    EXPECT_EQ(marked, listed) << "every secret column has its width worked out above";
}

// A token of ordinary length is stored and read back; one longer than the
// rule, or one that a database not yet widened cannot hold, is refused in
// words naming the field, and nothing is stored.
TEST_F(TypeLifeCycleTest, LedgerSecretsThatFitAndThatDoNot)
{
    exec(QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, DATABASEPATH, SYSUNIQUEID) "
                        "values ('Xero', :P, 1)"),
         {{QStringLiteral("P"), here()}});
    const QString token = QStringLiteral("0123456789abcdefghijABCDEFGHIJ0123456789");
    // The narrow-column case at the end relies on this length, so a change of the literal is
    // caught here.
    ASSERT_EQ(token.size(), 40);
    {
        TfrmEditDefault *f = open(141);
        EXPECT_EQ(f->edtAPIToken->maxLength(), 255);
        // Here the token goes in by keyboard, and no edit() is called first: typing in the panel
        // has to put the row into edit by itself for Save to store it.
        f->edtAPIToken->setFocus();
        QTest::keyClicks(f->edtAPIToken, token);
        QCoreApplication::processEvents();
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
        const QString stored =
            committed(QStringLiteral("select APITOKEN from GENERALLEDGERSETTINGS where SYSUNIQUEID=1")).toString();
        EXPECT_NE(stored, token);
        EXPECT_EQ(setup::ClearSecret(stored).toString(), token);
        f->close();
    }
    {
        // A second editor reads the stored row anew, so the clear token it shows has been through
        // the database and back.
        TfrmEditDefault *f = open(141);
        EXPECT_EQ(f->edtAPIToken->text(), token);
        // Set on the field because the edit box stops at 255 characters, so the one character too
        // many could not be typed. This is how the check on saving gets reached.
        f->qryTypes_->edit();
        set(f, QStringLiteral("APITOKEN"), QString(256, QLatin1Char('x')));
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_EQ(lastMessage(), QStringLiteral("The API Token can hold at most 255 characters"));
        EXPECT_NE(f->qryTypes_->state(), db::DataSetState::Browse);
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
        // The refused row is still pending, and closing the editor tries to save a pending row.
        // Cancelling first avoids a second refusal, and the Yes answers any question that comes up
        // on the way.
        f->qryTypes_->cancel();
        f->close();
    }
    // An older database, its column as it was: refused before the engine.
    db::MemTable older;
    older.addField(QStringLiteral("APITOKEN"), db::FieldType::VarChar, 50);
    older.open();
    older.append();
    older.fieldByName(QStringLiteral("APITOKEN")).setValue(token);
    try {
        // By the width formula above, 40 plain characters need 12 + 40 + 16 = 68 bytes, so 5 + 4 x
        // 23 = 97 places, and the column has 50. The clear token would have fitted, so the check
        // has to measure the enciphered form.
        setup::CheckSecretFits(QStringLiteral("GENERALLEDGERSETTINGS"), older, QStringLiteral("APITOKEN"));
        // Reached only when nothing was thrown; without it an accepted token would pass unnoticed.
        ADD_FAILURE() << "a 40-character token fits no 50-character column enciphered";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("The API Token is too long to be stored"));
    }
    // Three characters just fit: 12 + 3 + 16 = 31 bytes need 5 + 4 x 11 = 49 of the 50 places. The
    // pair of cases shows that the limit comes from the column and not from a general ban on
    // narrow ones.
    older.fieldByName(QStringLiteral("APITOKEN")).setValue(QStringLiteral("tok"));
    EXPECT_NO_THROW(setup::CheckSecretFits(QStringLiteral("GENERALLEDGERSETTINGS"), older, QStringLiteral("APITOKEN")));
}

} // namespace
