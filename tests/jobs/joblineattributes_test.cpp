// What a job line and its kitset contents carry, on the real job order
// screen: the source rows and their rules, the property value editors,
// planned variants within the line's quantity and warranties filled from
// their code, each row stored through the screen's commands and read back.
#include "../documents/linestest.h"

#include "documents/frmsourcequantities.h"
#include "documents/lineattributes.h"
#include "documents/linesources.h"
#include "jobs/frmjoborders.h"
#include "jobs/joblineattributes.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

// These are tab positions handed to setCurrentIndex in showPage, so they must follow the tab order
// of the screen's line entry pages. A tab inserted ahead of one of them shifts its number.
enum JobPage { LineSource = 1, LineProperties = 2, PlannedVariants = 3, KitsetContents = 6, Warranty = 7 };

// Fixture around one job, J1, with four lines: 10 and 30 carry items, 20 a descriptor and 40 a
// kitset with one content. A test opens the screen with openLine, picks a tab with showPage, types
// into grid cells, calls save, then compares both the dataset and the stored table. Each passing
// test ends with close.
class JobLineAttributesTest : public linestest::LinesTest {
protected:
    // The base fixture goes first because the updates below change item and descriptor rows that
    // must already be there; an update that finds no row changes nothing.
    void SetUp() override
    {
        LinesTest::SetUp();
        jobs::RegisterJobScreens();
        // The job order state outlives a single form, so it is reset here and again in TearDown to
        // keep one test's state from reaching the next.
        jobs::jobOrderState() = {};
        rows({"insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
              "update ITEMMASTER set PRIMARYSUPPLIER = 'Harbour Fasteners', COLOURTRACKED = 1 "
              "where ITEMCODE = 'BOLT-M8'",
              "update ITEMMASTER set PRIMARYSUPPLIER = 'Acme Supply', RESTRICTPURCHASING = 1 where ITEMCODE = 'NUT-M8'",
              "update DESCRIPTORMASTER set PRIMARYSUPPLIER = 'Acme Supply' where DESCRIPTORCODE = 'FREIGHT'",
              "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS) "
              "values ('KIT-A', 'Kitset Code', 'Active')",
              "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
              "ORDERQTY, LINESTATUS) values (7110, 'J1', 10, 'T-A', 'Item Code', 'BOLT-M8', 'EA', 7, 'Open')",
              "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
              "ORDERQTY, LINESTATUS) values (7120, 'J1', 20, 'T-A', 'Descriptor Code', 'FREIGHT', 'EA', 1, 'Open')",
              "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
              "ORDERQTY, LINESTATUS) values (7130, 'J1', 30, 'T-A', 'Item Code', 'NUT-M8', 'EA', 2, 'Open')",
              "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
              "ORDERQTY, LINESTATUS) values (7140, 'J1', 40, 'T-A', 'Kitset Code', 'KIT-A', 'EA', 5, 'Open')",
              "insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, "
              "COMPONENTTYPE, COMPONENTCODE, PERLINEQTY, TOTALREQUIREDQTY) "
              "values (7141, 7140, 'J1', 10, 'Item Code', 'BOLT-M8', 2, 10)",
              "insert into WARRANTYCODES (WARRANTYCODE, WARRANTYDESCRIPTION, WARRANTYTIMEUNIT, WARRANTYTERM) "
              "values ('W12', '12 Months', 'Months', 12)",
              "insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) "
              "values ('Colour', 'YES/NO', 'Red' || ascii_char(13) || ascii_char(10) || 'Blue')",
              "insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Due', 'date')",
              "insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Checked', 'YES/NO')"});
        // A message that offers Yes is answered Yes and the rest OK, so confirmations go through
        // without a user. Tests that expect a refusal therefore look at the message text and the
        // stored rows, not at the answer given.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return int((r.buttons & ui::BtnYes) ? ui::mrYes : ui::mrOk);
        });
    }
    void TearDown() override
    {
        // The answerer is not tied to the fixture object, so it is put back to pressing each
        // message's default button before the base is torn down.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        jobs::jobOrderState() = {};
        LinesTest::TearDown();
    }

    // Opens J1 on its lines tab with the given line current. It returns null when no job order
    // form is visible, so callers assert on the result before using it.
    TfrmJobOrders *openLine(int LineNumber)
    {
        jobs::ShowJobOrders(QStringLiteral("J1"));
        TfrmJobOrders *f = nullptr;
        // ShowJobOrders hands nothing back here, so the form is found among the top-level widgets.
        // Hidden forms are passed over, since one that was closed may still exist.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        moveTo(f, LineNumber);
        return f;
    }
    // LineNumber has to be one of the seeded lines, as the outcome of locate is not looked at. The
    // attribute datasets are read only after settle, once the move has been followed through.
    static void moveTo(TfrmJobOrders *f, int LineNumber)
    {
        f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), LineNumber);
        settle();
    }
    // ContentTab picks the inner tab of the kitset contents page: 1 for sources, 2 for properties,
    // 3 for warranties. The default of -1 leaves the inner tabs as they are, which suits the pages
    // that belong to the line itself.
    static void showPage(TfrmJobOrders *f, int Index, int ContentTab = -1)
    {
        f->lineEntryPages()->setCurrentIndex(Index);
        settle();
        if (ContentTab >= 0) {
            f->pcKitsetContents->setCurrentIndex(ContentTab);
            settle();
        }
    }
    static void close(TfrmJobOrders *f)
    {
        // Edits still open, such as a row whose save was refused, are dropped first so that the
        // form does not close with unsaved changes pending.
        for (db::DataSet *ds : f->findChildren<db::SqlDataSet *>())
            if (ds->isEditing())
                ds->cancel();
        f->close();
        settle();
    }
    static void save(TfrmJobOrders *f)
    {
        // Earlier messages are cleared first, so after save a lastMessageText() speaks of this
        // save alone and an empty text means it raised no message.
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
    }
    static ui::TGridColumn *column(ui::TGridDBTableView *View, const char *Field)
    {
        return View ? View->columnByFieldName(QLatin1String(Field)) : nullptr;
    }
    // Types Text into the Source Qty cell of the dialog's row, as a user does.
    static void typeSourceQty(documents::TfrmSourceQuantities *d, int Row, const QString &Text)
    {
        ui::TGridDBTableView *view = d->DBView;
        // The model is addressed by column position, so the position is looked up from the field
        // name and the helper does not depend on how the columns are arranged.
        const int at = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("SourceQty"))));
        const QModelIndex cell = view->model()->index(Row, at);
        view->setFocus();
        view->setCurrentIndex(cell);
        view->edit(cell);
        settle();
        auto *line = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        // A failed ASSERT leaves only this helper, not the test that called it; the caller carries
        // on with the cell unchanged.
        ASSERT_NE(line, nullptr) << "no editor in the Source Qty cell";
        // Selecting the old text makes the typed digits replace it; otherwise typing 3 into a cell
        // showing 0 would add to the text already there. Return then ends the edit.
        line->selectAll();
        QTest::keyClicks(line, Text);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
    }
};

// By the line: the methods offered, the sourced-by words of "Source on
// Demand", the supplier "Purchasing" proposes and the supplier lookup; a
// content proposes none and offers every supplier.
TEST_F(JobLineAttributesTest, SourceRowsOfferWhatTheirLineOrContentAllows)
{
    TfrmJobOrders *f = openLine(10);
    ASSERT_TRUE(f);
    jobs::TJobLineAttributes *a = f->LineAttributes;
    ASSERT_TRUE(a && a->DBViewSource && a->DBViewContentSource);
    showPage(f, LineSource);
    db::SqlDataSet &src = *f->qryLineSource_;
    const struct {
        int line;
        QStringList methods, onDemand;
        const char *supplier;
        int lookup;
    } lines[] = {{10, {"Source on Demand", "Supply from Stock"}, {"Purchasing", "Assembly"}, "Harbour Fasteners", 1001},
                 {20, {"Source on Demand"}, {"Purchasing", "Internal"}, "Acme Supply", 1001},
                 {30, {"Source on Demand", "Supply from Stock"}, {"Purchasing", "Assembly"}, "Acme Supply", 3005}};
    for (const auto &l : lines) {
        moveTo(f, l.line);
        // SetUp inserts no source rows for these lines, yet each is expected to show exactly one
        // when it is reached.
        ASSERT_EQ(src.recordCount(), 1) << l.line;
        EXPECT_EQ(column(a->DBViewSource, "SUPPLYMETHOD")->propertiesAt(0).items, l.methods) << l.line;
        // The typing order matters: the method decides which sourced-by words are offered, and the
        // sourced-by word in turn brings in the supplier. Each list is read right after the cell
        // it depends on has been set.
        typeIntoGridCell(f, src, "SUPPLYMETHOD", QStringLiteral("Source on Demand"));
        EXPECT_EQ(column(a->DBViewSource, "SOURCEDBY")->propertiesAt(0).items, l.onDemand) << l.line;
        typeIntoGridCell(f, src, "SOURCEDBY", QStringLiteral("Purchasing"));
        EXPECT_EQ(src.fieldByName(QStringLiteral("SUPPLIER")).asString(), QLatin1String(l.supplier)) << l.line;
        EXPECT_EQ(column(a->DBViewSource, "SUPPLIER")->tag(), l.lookup) << l.line;
        save(f);
        EXPECT_EQ(newest(QStringLiteral("JOBLINESOURCE"), QStringLiteral("SUPPLYMETHOD,SOURCEDBY,SUPPLIER"),
                         QStringLiteral("HEADERSYSUNIQUEID=%1").arg(7100 + l.line)),
                  QStringLiteral("Source on Demand|Purchasing|") + QLatin1String(l.supplier))
            << l.line;
    }
    // "Internal" (not "Purchasing") empties the supplier and locks it.
    moveTo(f, 20);
    typeIntoGridCell(f, src, "SOURCEDBY", QStringLiteral("Internal"));
    EXPECT_TRUE(src.fieldByName(QStringLiteral("SUPPLIER")).isNull());
    ui::TGridColumn::CellStyle style;
    // cellStyle fills in the style passed to it, so the lock is checked for the row itself and not
    // for the column as a whole.
    column(a->DBViewSource, "SUPPLIER")->cellStyle(0, style);
    EXPECT_TRUE(style.readOnly);
    save(f);

    // A kitset's content: its component's words, no supplier, all suppliers.
    moveTo(f, 40);
    showPage(f, KitsetContents, 1);
    db::SqlDataSet &content = *f->qryContentSource_;
    // The add command follows the page in view, so showing the contents page and its sources tab
    // beforehand is what makes this a content source row.
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(content.state(), db::DataSetState::Insert);
    // The source table names its content only by key.
    EXPECT_EQ(content.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value().toInt(), 7141);
    EXPECT_EQ(content.fieldByName(QStringLiteral("SOURCEQTY")).value().toInt(), 0);
    typeIntoGridCell(f, content, "SUPPLYMETHOD", QStringLiteral("Source on Demand"));
    EXPECT_EQ(column(a->DBViewContentSource, "SOURCEDBY")->propertiesAt(0).items,
              (QStringList{"Purchasing", "Assembly"}));
    typeIntoGridCell(f, content, "SOURCEDBY", QStringLiteral("Purchasing"));
    EXPECT_TRUE(content.fieldByName(QStringLiteral("SUPPLIER")).asString().isEmpty());
    EXPECT_EQ(column(a->DBViewContentSource, "SUPPLIER")->tag(), 1001);
    save(f);
    EXPECT_EQ(newest(QStringLiteral("JOBLINECONTENTSSOURCE"), QStringLiteral("SUPPLYMETHOD,SOURCEDBY"),
                     QStringLiteral("HEADERSYSUNIQUEID=7141")),
              QStringLiteral("Source on Demand|Purchasing"));
    close(f);
}

TEST_F(JobLineAttributesTest, ALineKeepsItsOnlySourceAndEachRowNamesWhoSuppliesIt)
{
    TfrmJobOrders *f = openLine(10);
    ASSERT_TRUE(f);
    showPage(f, LineSource);
    db::SqlDataSet &src = *f->qryLineSource_;
    const QString where = QStringLiteral("HEADERSYSUNIQUEID=7110");
    QWidget *panel = f->findChild<QWidget *>(QStringLiteral("pnlSourceQuantities"));
    ASSERT_TRUE(panel);

    // With a single row the delete must be turned down with a message. The count of 1 also shows
    // that the starting row is in the table before this test has saved anything.
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kOnlySourceRow));
    EXPECT_EQ(count(QStringLiteral("JOBLINESOURCE"), where), 1);

    // Stock is supplied internally; back on demand nothing supplies it and
    // the row is not stored until something does.
    typeIntoGridCell(f, src, "SUPPLYMETHOD", QStringLiteral("Supply from Stock"));
    EXPECT_EQ(src.fieldByName(QStringLiteral("SOURCEDBY")).asString(), QStringLiteral("Internal"));
    typeIntoGridCell(f, src, "SUPPLYMETHOD", QStringLiteral("Source on Demand"));
    EXPECT_TRUE(src.fieldByName(QStringLiteral("SOURCEDBY")).asString().isEmpty());
    save(f);
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kSelectSourcedBy));
    // The refused save leaves the row in edit, so the missing word can be typed straight into it
    // and the next save completes the same row.
    EXPECT_TRUE(src.isEditing());
    typeIntoGridCell(f, src, "SOURCEDBY", QStringLiteral("Assembly"));
    save(f);
    EXPECT_FALSE(src.isEditing());

    // A second row shows the quantities button; with two either may go.
    EXPECT_FALSE(panel->isVisible());
    f->acAdd->trigger();
    settle();
    // The panel already shows while the second row is still being entered, before it has been
    // stored.
    EXPECT_TRUE(panel->isVisible()) << int(src.state());
    typeIntoGridCell(f, src, "SUPPLYMETHOD", QStringLiteral("Supply from Stock"));
    save(f);
    EXPECT_FALSE(src.isEditing()) << lastMessageText().toStdString();
    EXPECT_EQ(count(QStringLiteral("JOBLINESOURCE"), where), 2);
    // Delete works on the current row, so the older Assembly row is made current first. The row
    // left over must then be the Internal one.
    src.locate(QStringLiteral("SOURCEDBY"), QStringLiteral("Assembly"));
    settle();
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(count(QStringLiteral("JOBLINESOURCE"), where), 1);
    EXPECT_EQ(newest(QStringLiteral("JOBLINESOURCE"), QStringLiteral("SOURCEDBY"), where), QStringLiteral("Internal"));
    EXPECT_FALSE(panel->isVisible());
    close(f);
}

// "Edit Source Quantities" under the line's and under a content's sources:
// the split must total the line's quantity (the content's required
// quantity). 3 and 1 of the line's 5 are refused and nothing is stored;
// 4 and 1 are stored and the sources grid shows them.
TEST_F(JobLineAttributesTest, SourceQuantitiesMustTotalTheLineOrContentQty)
{
    rows({"update JOBLINES set ORDERQTY = 5 where SYSUNIQUEID = 7110",
          "insert into JOBLINESOURCE (HEADERSYSUNIQUEID, SUPPLYMETHOD, SOURCEDBY, SUPPLIER, SOURCEQTY) "
          "values (7110, 'Source on Demand', 'Purchasing', 'Harbour Fasteners', 0)",
          "delete from JOBLINECONTENTSSOURCE where HEADERSYSUNIQUEID = 7141",
          "insert into JOBLINECONTENTSSOURCE (HEADERSYSUNIQUEID, SUPPLYMETHOD, SOURCEQTY) "
          "values (7141, 'Supply from Stock', 0)",
          "insert into JOBLINECONTENTSSOURCE (HEADERSYSUNIQUEID, SUPPLYMETHOD, SOURCEDBY, SOURCEQTY) "
          "values (7141, 'Source on Demand', 'Purchasing', 0)"});
    TfrmJobOrders *f = openLine(10);
    ASSERT_TRUE(f);
    // For the line, 3 + 1 = 4 misses 5 while 4 + 1 meets it. For the content the target is 10, so
    // 3 + 1 is refused and 7 + 3 taken. The stored text is in key order, so quantities written to
    // the wrong rows would fail too.
    const struct {
        int line, page, contentTab;
        QPushButton *button;
        db::SqlDataSet *rows;
        const char *table;
        int owner;
        const char *shownQty, *refused[2], *taken[2], *stored;
    } owners[] = {{10, LineSource, -1, f->btnSourceQuantities, f->qryLineSource_, "JOBLINESOURCE", 7110, "5",
                   {"3", "1"}, {"4", "1"}, "4.0000;1.0000"},
                  // The content needs 2 a kitset on a line of 5.
                  {40, KitsetContents, 1, f->btnContentSourceQtys, f->qryContentSource_, "JOBLINECONTENTSSOURCE",
                   7141, "10", {"3", "1"}, {"7", "3"}, "7.0000;3.0000"}};
    for (const auto &o : owners) {
        SCOPED_TRACE(o.table);
        moveTo(f, o.line);
        showPage(f, o.page, o.contentTab);
        ASSERT_TRUE(o.button && o.button->isVisible());
        const QString where = QStringLiteral("HEADERSYSUNIQUEID=%1").arg(o.owner);
        // Reads the committed quantities as one text, ordered by key. It is called while the
        // dialog is open as well as afterwards, so it must not lean on the screen's own datasets.
        const auto stored = [&] {
            return committed(QStringLiteral("select list(SOURCEQTY, ';') from (select SOURCEQTY from %1 where %2 "
                                            "order by SYSUNIQUEID)")
                                 .arg(QLatin1String(o.table), where))
                .toString();
        };
        ui::clearShownMessages();
        // Filled in while the dialog is up and checked after it has gone, hence declared outside
        // the handler.
        QString storedWhenRefused;
        bool openAfterRefusal = false, closedAfterOk = false;
        // The handler has to be in place before the button is clicked, because the click opens a
        // modal dialog and the code after it waits until that dialog is closed.
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<documents::TfrmSourceQuantities *>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->edtLineQty->text(), QLatin1String(o.shownQty));
            typeSourceQty(d, 0, QLatin1String(o.refused[0]));
            typeSourceQty(d, 1, QLatin1String(o.refused[1]));
            d->btnCreate->click();
            settle();
            openAfterRefusal = d->isVisible();
            storedWhenRefused = stored();
            typeSourceQty(d, 0, QLatin1String(o.taken[0]));
            typeSourceQty(d, 1, QLatin1String(o.taken[1]));
            d->btnCreate->click();
            settle();
            closedAfterOk = !d->isVisible();
            // If the good split was not accepted the dialog is closed here, so the test fails on
            // closedAfterOk instead of hanging in the modal loop.
            if (!closedAfterOk)
                d->reject();
        });
        QTest::mouseClick(o.button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(openAfterRefusal);
        // Comparing the whole list, not just the last message, proves that the refused split
        // raised one message and the accepted one raised none.
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please adjust your quantities to total the Line Qty")});
        EXPECT_EQ(storedWhenRefused, QStringLiteral("0.0000;0.0000"));
        EXPECT_TRUE(closedAfterOk);
        EXPECT_EQ(stored(), QLatin1String(o.stored));
        QStringList shown;
        // Checks that the grid's dataset was refreshed and not only the table. Both lists are
        // sorted because the order of rows on screen is not what is being tested.
        for (int r = 0; r < o.rows->recordCount(); ++r)
            shown << QString::number(db::variantDouble(o.rows->valueAt(r, QStringLiteral("SOURCEQTY"))));
        shown.sort();
        QStringList expected{QLatin1String(o.taken[0]), QLatin1String(o.taken[1])};
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
    close(f);
}

// The value editor by the property, on the line's and on a content's
// properties: allowed values always through the pick list, whatever the
// type; a lower-case "date" a date; "YES/NO" a check box.
TEST_F(JobLineAttributesTest, APropertyValueIsEditedAsItsPropertyAsks)
{
    TfrmJobOrders *f = openLine(40);
    ASSERT_TRUE(f);
    jobs::TJobLineAttributes *a = f->LineAttributes;
    const struct {
        int page, contentTab;
        db::SqlDataSet *rows;
        ui::TGridDBTableView *view;
        const char *table;
        int owner;
    } owners[] = {{LineProperties, -1, f->qryLineProperties_, a->DBViewLineProperties, "JOBLINEPROPERTIES", 7140},
                  {KitsetContents, 2, f->qryContentProperties_, a->DBViewContentProperties, "JOBLINECPROPERTIES",
                   7141}};
    // Colour and Checked share the type YES/NO; only Colour has allowed values, so the pair shows
    // that the list wins over the type. Due is seeded with its type in lower case.
    const struct {
        const char *name;
        ui::EditorKind kind;
    } properties[] = {{"Colour", ui::EditorKind::ButtonLookup},
                      {"Due", ui::EditorKind::Date},
                      {"Checked", ui::EditorKind::CheckBox}};
    for (const auto &o : owners) {
        showPage(f, o.page, o.contentTab);
        for (const auto &p : properties) {
            f->acAdd->trigger();
            settle();
            ASSERT_EQ(o.rows->state(), db::DataSetState::Insert) << o.table;
            typeIntoGridCell(f, *o.rows, "PROPERTYNAME", QLatin1String(p.name));
            // The editor is checked on the stored row. After the save the row is found again by
            // name, since it need not be the current one any more.
            save(f);
            ASSERT_FALSE(o.rows->isEditing()) << o.table << " " << p.name << " " << lastMessageText().toStdString();
            o.rows->locate(QStringLiteral("PROPERTYNAME"), QLatin1String(p.name));
            EXPECT_EQ(column(o.view, "PROPERTYVALUE")->propertiesAt(o.rows->recNo()).kind, p.kind)
                << o.table << " " << p.name;
        }
        // The three rows added above are all there is, so no property comes along unasked. The
        // order number was never typed; the row takes it from the job.
        EXPECT_EQ(count(QLatin1String(o.table), QStringLiteral("HEADERSYSUNIQUEID=%1").arg(o.owner)), 3) << o.table;
        EXPECT_EQ(newest(QLatin1String(o.table), QStringLiteral("ORDERNUMBER"),
                         QStringLiteral("HEADERSYSUNIQUEID=%1").arg(o.owner)),
                  QStringLiteral("J1"))
            << o.table;
    }
    close(f);
}

// 3 and 4 on a line of 7 fit; either raised by 1 does not; a grade changed
// alone still fits.
TEST_F(JobLineAttributesTest, PlannedVariantsStayWithinTheLineQty)
{
    TfrmJobOrders *f = openLine(10);
    ASSERT_TRUE(f);
    showPage(f, PlannedVariants);
    db::SqlDataSet &v = *f->qryPlannedVariants_;
    const QString where = QStringLiteral("HEADERSYSUNIQUEID=7110");
    // The second pass lands exactly on the limit: 3 + 4 = 7 is allowed, so the rule is "not
    // above", not "below".
    for (const auto &[colour, qty] : {std::pair{"Red", 3}, std::pair{"Blue", 4}}) {
        f->acAdd->trigger();
        settle();
        typeIntoGridCell(f, v, "ITEMCOLOUR", QLatin1String(colour));
        typeIntoGridCell(f, v, "VARIANTQTY", QString::number(qty));
        save(f);
        EXPECT_TRUE(lastMessageText().isEmpty()) << colour;
    }
    EXPECT_EQ(count(QStringLiteral("JOBLINEVARIANTS"), where), 2);
    // Only colour and quantity were typed; order number and line code have to be filled in from
    // the line.
    EXPECT_EQ(newest(QStringLiteral("JOBLINEVARIANTS"), QStringLiteral("ORDERNUMBER,LINECODE"), where),
              QStringLiteral("J1|BOLT-M8"));

    v.locate(QStringLiteral("ITEMCOLOUR"), QStringLiteral("Red"));
    // Raising Red from 3 to 4 makes 4 + 4 = 8 against a line quantity of 7, so the save is
    // refused.
    typeIntoGridCell(f, v, "VARIANTQTY", QStringLiteral("4"));
    save(f);
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kVariantQtyExceedsLine));
    // Drops the refused 4 so that Red is back at 3; otherwise the grade change below would be
    // saved together with it and be refused again.
    v.cancel();
    settle();
    v.locate(QStringLiteral("ITEMCOLOUR"), QStringLiteral("Red"));
    // The row's own stored quantity must not be counted on top of its current one: 3 + 4 = 7 fits,
    // whereas 3 + 3 + 4 = 10 would wrongly refuse a change that leaves the quantity alone.
    typeIntoGridCell(f, v, "ITEMGRADE", QStringLiteral("A"));
    save(f);
    EXPECT_TRUE(lastMessageText().isEmpty());
    // Blue is the newer row, so the colour is added to the condition to reach Red.
    EXPECT_EQ(newest(QStringLiteral("JOBLINEVARIANTS"), QStringLiteral("ITEMGRADE,VARIANTQTY"),
                     where + QStringLiteral(" and ITEMCOLOUR = 'Red'")),
              QStringLiteral("A|3.000000000000000"));
    close(f);
}

// The code fills description, time unit and term; cleared, all three go.
TEST_F(JobLineAttributesTest, AWarrantyIsFilledFromItsCodeOnTheLineAndTheContent)
{
    TfrmJobOrders *f = openLine(40);
    ASSERT_TRUE(f);
    // The same steps run for the line and for its content; only the page, dataset, table and owner
    // key differ.
    const struct {
        int page, contentTab;
        db::SqlDataSet *rows;
        const char *table;
        int owner;
    } owners[] = {{Warranty, -1, f->qryWarrantyContents_, "JOBLINEWARRANTIES", 7140},
                  {KitsetContents, 3, f->qryContentWarranty_, "JOBLINECONTENTSWARRANTIES", 7141}};
    for (const auto &o : owners) {
        showPage(f, o.page, o.contentTab);
        const QString where = QStringLiteral("HEADERSYSUNIQUEID=%1").arg(o.owner);
        const QString columns = QStringLiteral("WARRANTYCODE,WARRANTYDESCRIPTION,WARRANTYTIMEUNIT,WARRANTYTERM");
        f->acAdd->trigger();
        settle();
        typeIntoGridCell(f, *o.rows, "WARRANTYCODE", QStringLiteral("W12"));
        save(f);
        EXPECT_EQ(newest(QLatin1String(o.table), columns, where), QStringLiteral("W12|12 Months|Months|12")) << o.table;
        // Typing an empty text clears the code on the row just stored. The columns must end up
        // null, not as empty strings, and the term must not stay behind as 12.
        typeIntoGridCell(f, *o.rows, "WARRANTYCODE", QString());
        save(f);
        EXPECT_EQ(newest(QLatin1String(o.table), columns, where), QStringLiteral("null|null|null|null")) << o.table;
    }
    close(f);
}

} // namespace
