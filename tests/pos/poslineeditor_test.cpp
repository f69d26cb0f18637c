// The line editor of the point-of-sale screen, typed into as an operator
// does: the price boxes by the operator's right and their hand edits, the
// quantity caption, the unit and back-order boxes, the tracking row laid
// out for the item and its lookups, the cost panel, the warehouse override
// and the delivery boxes of a retail sale.
#include "poslinestest.h"

#include "pos/frmposlineeditor.h"
#include "pos/poslinerules.h"
#include "pos/pospricing.h"

#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using poslinestest::PosLinesTest;

// Puts a line editor into a plain window and works it against the base fixture's lines and header,
// without the rest of the sales screen.
class PosLineEditorTest : public PosLinesTest {
protected:
    void SetUp() override
    {
        PosLinesTest::SetUp();
        window = new QWidget;
        window->setObjectName(QStringLiteral("frmPOS"));
        auto *column = new QVBoxLayout(window);
        // The window is the parent, so deleting the window also deletes the editor.
        editor = new pos::TPosLineEditor(window);
        column->addWidget(editor);
        window->resize(900, 600);
        window->show();
        activate(window);
        settle();
    }

    void TearDown() override
    {
        // The window goes first, because the editor is bound to the lines and header that the base
        // fixture still holds at this point.
        delete window;
        PosLinesTest::TearDown();
    }

    // The editor on line LineNo of S1 as the screen opens it.
    void openOn(int LineNo)
    {
        // Reopening reads rows stored by SQL since the last opening. The line is located before
        // the editor is bound and prepared, so the boxes are set up for that line and not for the
        // first one.
        lines->reopen();
        ASSERT_TRUE(lines->locate(QStringLiteral("LINENUMBER"), LineNo));
        editor->bind(lines.get(), header.get(), &state);
        editor->prepareForLine();
        settle();
    }

    // The operator clicks into the box and types, then Enter.
    void typeInto(QWidget *Box, const QString &Text)
    {
        ASSERT_TRUE(Box);
        Box->setFocus();
        settle(2);
        // Without the focus the keys would not be an operator's input, so a disabled or hidden box
        // fails here rather than later in a value check.
        ASSERT_TRUE(Box->hasFocus());
        typeAndEnter(Box, Text);
    }

    // Asks whether the widget would show inside the editor, whatever the state of the window
    // around it. A box that does not exist counts as not shown.
    bool shown(QWidget *W) const { return W && W->isVisibleTo(editor); }
    // A missing box, or one that is not a line edit, gives a text no price can equal, so the
    // comparison fails readably instead of using a null pointer.
    QString boxText(const char *Caption) const
    {
        auto *e = qobject_cast<QLineEdit *>(editor->box(QLatin1String(Caption)));
        return e ? e->text() : QStringLiteral("<no box>");
    }

    QWidget *window = nullptr;
    pos::TPosLineEditor *editor = nullptr;
    pos::PosPricingState state;
};

// The right is switched on the same open line, so the boxes must follow at once. The override box
// goes the other way round: it can clear an override but not set one, and so is enabled just while
// the line has one.
TEST_F(PosLineEditorTest, PriceBoxesNeedThePriceRight)
{
    storedLine(10, "Item Code", "BOLT", "EA", 3);
    openOn(10);
    const char *priceBoxes[] = {"Unit Price", "Discount %", "Discount Amt"};
    editor->setCanChangePrice(false);
    for (const char *caption : priceBoxes)
        EXPECT_FALSE(editor->box(QLatin1String(caption))->isEnabled()) << caption;
    EXPECT_TRUE(editor->box(QStringLiteral("Description"))->isEnabled());
    // Without an override the box cannot set one.
    EXPECT_FALSE(editor->box(QStringLiteral("Price Override"))->isEnabled());

    editor->setCanChangePrice(true);
    for (const char *caption : priceBoxes)
        EXPECT_TRUE(editor->box(QLatin1String(caption))->isEnabled()) << caption;
    typeInto(editor->box(QStringLiteral("Unit Price")), QStringLiteral("4.5"));
    EXPECT_TRUE(lines->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    // The editor notes in the shared pricing state which kind of hand edit was made: 0 after a
    // typed price, 1 after the typed discount further down.
    EXPECT_EQ(state.OverrideKind, 0);
    EXPECT_EQ(lineNumber("ORDERUNITPRICE"), QStringLiteral("4.5"));
    // The line was priced as typed: 3 at 4.50.
    EXPECT_EQ(lineNumber("EXTENDEDNETTPRICE"), QStringLiteral("13.5"));
    // Now it can clear the override.
    auto *overrideBox = qobject_cast<QCheckBox *>(editor->box(QStringLiteral("Price Override")));
    ASSERT_NE(overrideBox, nullptr);
    EXPECT_TRUE(overrideBox->isEnabled());
    overrideBox->click();
    settle();
    EXPECT_FALSE(lines->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    EXPECT_FALSE(overrideBox->isEnabled());

    // A typed discount is the operator's too.
    typeInto(editor->box(QStringLiteral("Discount %")), QStringLiteral("10"));
    EXPECT_TRUE(lines->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    EXPECT_EQ(state.OverrideKind, 1);
    EXPECT_EQ(lineNumber("DISCOUNTPERCENT"), QStringLiteral("10"));
}

TEST_F(PosLineEditorTest, ADiscountAmountComesOffThePriceOnceWhenTyped)
{
    // Two at 20.00: 10.00 off the line is 5.00 off each, however many keys
    // it takes to type, whether Enter or the save key ends the typing.
    storedLine(10, "Item Code", "BOLT", "EA", 2);
    storedLine(20, "Item Code", "BOLT", "EA", 2);
    // Both price columns are set to the same amount, so the result does not depend on which of
    // them the box shows.
    exec(QStringLiteral("update POSLINES set ORDERUNITPRICE=20, ORDERUNITPRICEWITHTAX=20 where SALENUMBER='S1'"));
    refreshReads();
    // Stands in for the screen's save key. A shortcut posts the line while the focus is still in
    // the amount box, so no Enter or focus change has ended the typing.
    auto *save = new QAction(window);
    save->setShortcut(Qt::Key_F6);
    save->setShortcutContext(Qt::WindowShortcut);
    window->addAction(save);
    QObject::connect(save, &QAction::triggered, window, [this] { lines->post(); });
    editor->setCanChangePrice(true);
    for (const int lineNo : {10, 20}) {
        SCOPED_TRACE(lineNo);
        openOn(lineNo);
        QWidget *amount = editor->box(QStringLiteral("Discount Amt"));
        if (lineNo == 10) {
            typeInto(amount, QStringLiteral("10"));
        } else {
            amount->setFocus();
            settle(2);
            qobject_cast<QLineEdit *>(amount)->selectAll();
            // The keys arrive as 1 and then 0. If each took its discount off at once, 0.50 and
            // then 5.00 would go and leave 14.50 instead of 15.00.
            QTest::keyClicks(amount, QStringLiteral("10"));
            settle(2);
            QTest::keyClick(amount, Qt::Key_F6);
            settle();
        }
        // The save key has already posted its line, while Enter may leave the line in edit, so it
        // is posted here if needed.
        if (lines->isEditing())
            lines->post();
        EXPECT_EQ(row(QStringLiteral("select cast(ORDERUNITPRICE as numeric(9,2)), PRICEOVERRIDE from POSLINES "
                                     "where SALENUMBER='S1' and LINENUMBER=%1")
                          .arg(lineNo)),
                  QStringLiteral("15.00|1"));
    }
}

TEST_F(PosLineEditorTest, QuantityIsCaptionedByTheStyleAndTyped)
{
    storedLine(10, "Item Code", "BOLT", "EA", 1);
    openOn(10);
    EXPECT_EQ(editor->label(QStringLiteral("Invoice Qty"))->text(), QStringLiteral("Invoice Qty"));
    // The style changes the caption, and the label is then found under the new one. The box is
    // reached through quantityBox(), which does not depend on the caption.
    editor->setSaleStyle(QStringLiteral("Quote"));
    EXPECT_EQ(editor->label(QStringLiteral("Quote Qty"))->text(), QStringLiteral("Quote Qty"));
    typeInto(editor->quantityBox(), QStringLiteral("3"));
    lines->post();
    EXPECT_EQ(row(QStringLiteral("select cast(ORDERQTY as integer) from POSLINES where SALENUMBER='S1'")),
              QStringLiteral("3"));
}

TEST_F(PosLineEditorTest, UnitOnlyWhileInsertingAndBackOrdersOnlyWhenActive)
{
    storedLine(10, "Item Code", "BOLT", "EA", 1);
    openOn(10);
    EXPECT_FALSE(editor->box(QStringLiteral("Unit"))->isEnabled());
    EXPECT_FALSE(editor->box(QStringLiteral("B/O Qty"))->isEnabled());
    // Appending puts the lines into insert state, which is what opens the unit box; cancelling
    // drops the new line and closes it again.
    lines->append();
    settle();
    EXPECT_TRUE(editor->box(QStringLiteral("Unit"))->isEnabled());
    lines->cancel();
    settle();
    EXPECT_FALSE(editor->box(QStringLiteral("Unit"))->isEnabled());
    // Back orders depend on this setting and not on inserting: the box opens on a stored line.
    editor->setBackOrdersActive(true);
    EXPECT_TRUE(editor->box(QStringLiteral("B/O Qty"))->isEnabled());
}

TEST_F(PosLineEditorTest, TrackingRowShowsTheItemsKindsInOneRow)
{
    // WINCH tracks all seven kinds, so it fills the row completely.
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED, EXPIRYTRACKED, "
                         "REVISIONTRACKED, BATCHTRACKED, COLOURTRACKED, GRADETRACKED, SIZETRACKED) values "
                         "('WINCH', 'Winch', 'EA', 1, 1, 1, 1, 1, 1, 1)")});
    storedLine(10, "Item Code", "RESIN", "LTR", 1);
    storedLine(20, "Item Code", "WINCH", "EA", 1);
    storedLine(30, "Descriptor Code", "FIT", "HR", 1);
    openOn(10);
    QWidget *row = editor->trackingRow();
    ASSERT_TRUE(shown(row));
    QList<QWidget *> boxes = editor->shownTrackingBoxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0), editor->box(QStringLiteral("Expiry Date")));
    EXPECT_EQ(boxes.at(1), editor->box(QStringLiteral("Batch No")));
    EXPECT_FALSE(shown(editor->box(QStringLiteral("Serial No"))));
    // Two boxes in a wide row: each at its widest, 150, from 7 and 6 apart.
    ASSERT_GE(row->width(), 350);
    EXPECT_EQ(boxes.at(0)->parentWidget()->geometry().x(), 7);
    EXPECT_EQ(boxes.at(0)->parentWidget()->width(), 150);
    // 7 for the left edge, 150 for the first box and 6 for the gap make 163.
    EXPECT_EQ(boxes.at(1)->parentWidget()->geometry().x(), 163);

    // All seven share what the row has beyond 50 pixels, and follow it as
    // the window grows.
    lines->locate(QStringLiteral("LINENUMBER"), 20);
    editor->prepareForLine();
    settle();
    boxes = editor->shownTrackingBoxes();
    ASSERT_EQ(boxes.size(), 7);
    // Checks the holders around the boxes, since those are what the row lays out. At a width of
    // 120, the first three start at 7, 133 and 259.
    auto expectRow = [&](int Width) {
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(boxes.at(i)->parentWidget()->width(), Width) << "box " << i;
            EXPECT_EQ(boxes.at(i)->parentWidget()->geometry().x(), 7 + i * (Width + 6)) << "box " << i;
        }
    };
    // Makes sure the row is under 1100 pixels, so that the boxes really share the space and are
    // not at their widest already.
    ASSERT_LT(row->width(), 7 * 150 + 50);
    // Whole-number division: a row of 890 pixels would give 840 / 7 = 120 for each box.
    expectRow((row->width() - 50) / 7);
    window->resize(1400, 600);
    settle();
    // From 1100 pixels on an equal share would be 150 or more, so the width stops at 150 and the
    // rest of the row stays empty.
    ASSERT_GE(row->width(), 7 * 150 + 50);
    expectRow(150);
    EXPECT_EQ(boxes.first(), editor->box(QStringLiteral("Serial No")));
    EXPECT_EQ(boxes.last(), editor->box(QStringLiteral("Size")));

    // A descriptor line has nothing to track, so the row itself goes, not just its boxes.
    lines->locate(QStringLiteral("LINENUMBER"), 30);
    editor->prepareForLine();
    EXPECT_FALSE(shown(row));
    EXPECT_TRUE(editor->shownTrackingBoxes().isEmpty());
}

TEST_F(PosLineEditorTest, GradeUsedForContainersIsACaptionedContainerWithoutItsList)
{
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, GRADETRACKED, COLOURTRACKED) "
                         "values ('ROPE', 'Rope', 'M', 1, 1)")});
    storedLine(10, "Item Code", "ROPE", "M", 1);
    // Set before the line is opened, so the tracking row is laid out under this setting.
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("Use Grade for Tracking");
    openOn(10);
    // The label is still asked for as "Grade"; the text it shows is what changes. Colour is
    // tracked too and serves as the comparison, keeping its caption and its list button.
    EXPECT_EQ(editor->label(QStringLiteral("Grade"))->text(), QStringLiteral("Container"));
    EXPECT_EQ(editor->label(QStringLiteral("Colour"))->text(), QStringLiteral("Colour"));
    auto *grade = qobject_cast<ui::TButtonEdit *>(editor->box(QStringLiteral("Grade")));
    auto *colour = qobject_cast<ui::TButtonEdit *>(editor->box(QStringLiteral("Colour")));
    ASSERT_TRUE(grade && colour);
    EXPECT_FALSE(grade->isButtonVisible(0));
    EXPECT_TRUE(colour->isButtonVisible(0));
}

TEST_F(PosLineEditorTest, LookupsOfferTheLinesOwnValuesAndWriteThePick)
{
    // GLUE has two batches and Head Office two warehouses, while the batch of RESIN and the
    // warehouse of the Branch are there to be left out of the lists.
    rows({QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO, BATCHDESCRIPTION) values ('GLUE', 'B-1', 'First')"),
          QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO, BATCHDESCRIPTION) values ('GLUE', 'B-2', 'Second')"),
          QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO, BATCHDESCRIPTION) values ('RESIN', 'R-9', 'Resin')"),
          QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('GLUE', 'TUBE', 1)"),
          QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('GLUE', 'CASE', 24)"),
          QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('HO-1', 'Head Office')"),
          QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('HO-2', 'Head Office')"),
          QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('BR-1', 'Branch')")});
    editor->bind(lines.get(), header.get(), &state);
    editor->setAllowWarehouseOverride(true);
    struct Case {
        const char *box, *title, *field, *pick;
        QStringList offered, notOffered;
    };
    const QList<Case> cases = {
        {"Batch No", "Select an Item Batch", "BATCHNO", "B-2", {"B-1", "B-2"}, {"R-9"}},
        {"Unit", "Select an Item Unit", "LINEUNIT", "CASE", {"TUBE", "CASE"}, {"BOX"}},
        {"Override Warehouse Code", "Select a Warehouse Code", "OVERRIDEWAREHOUSECODE", "HO-2", {"HO-1", "HO-2"},
         {"BR-1"}},
    };
    // Each round adds a line of its own, so a value picked in one case cannot satisfy the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        // A new glue line: the unit is chosen only while it is new.
        lines->append();
        setLine("CODETYPE", QStringLiteral("Item Code"));
        setLine("LINECODE", QStringLiteral("GLUE"));
        // Called once the item code is in the line, so the boxes shown are those for GLUE.
        editor->prepareForLine();
        settle();
        QWidget *box = editor->box(QLatin1String(c.box));
        ASSERT_TRUE(shown(box));
        QString title;
        QStringList texts;
        // Must be in place before F3 is pressed, because the key opens a modal list and does not
        // return until that list is closed.
        whenModal([&](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no pick list";
            title = lookup->windowTitle();
            ui::TGridDBTableView *view = lookup->DBView;
            int chosen = -1;
            // Gathers every cell, so the test need not know which column holds the value, and
            // remembers the row in which the wanted one stands.
            for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                for (int col = 0; col < int(view->columns().size()); ++col) {
                    texts << view->dataModel()->text(r, col);
                    if (texts.last() == QLatin1String(c.pick))
                        chosen = r;
                }
            ASSERT_GE(chosen, 0);
            view->setFocusedRow(chosen);
            // Closing with this button hands the focused row over as the pick.
            lookup->btnClose->click();
        });
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F3);
        settle();
        EXPECT_EQ(title, QLatin1String(c.title));
        for (const QString &v : c.offered)
            EXPECT_TRUE(texts.contains(v)) << v.toStdString();
        for (const QString &v : c.notOffered)
            EXPECT_FALSE(texts.contains(v)) << v.toStdString();
        EXPECT_EQ(lineText(c.field), QLatin1String(c.pick));
        lines->post();
        // Finds the line by its unique id, since the table holds one more glue line after each
        // round.
        EXPECT_EQ(row(QStringLiteral("select %1 from POSLINES where SYSUNIQUEID=%2")
                          .arg(QLatin1String(c.field), lineText("SYSUNIQUEID"))),
                  QLatin1String(c.pick));
    }
}

// Both are hidden until allowed, and each setting takes effect on the open line without preparing
// it again.
TEST_F(PosLineEditorTest, CostsAndWarehouseOverrideOnlyWhenAllowed)
{
    storedLine(10, "Item Code", "BOLT", "EA", 1);
    openOn(10);
    EXPECT_FALSE(shown(editor->costPanel()));
    EXPECT_FALSE(shown(editor->box(QStringLiteral("Override Warehouse Code"))));
    editor->setDisplayCosts(true);
    editor->setAllowWarehouseOverride(true);
    EXPECT_TRUE(shown(editor->costPanel()));
    for (const char *caption : {"Unit Cost", "Markup %", "Margin %", "Unit Profit", "Extended Cost", "Extended Profit"})
        EXPECT_TRUE(shown(editor->box(QLatin1String(caption)))) << caption;
    EXPECT_TRUE(shown(editor->box(QStringLiteral("Override Warehouse Code"))));
}

TEST_F(PosLineEditorTest, RetailDeliveryDateIsLabelledByTheLinesMode)
{
    storedLine(10, "Item Code", "BOLT", "EA", 1);
    openOn(10);
    auto *mode = qobject_cast<QComboBox *>(editor->box(QStringLiteral("Delivery Mode")));
    ASSERT_NE(mode, nullptr);
    QWidget *date = editor->box(QStringLiteral("Delivery or Pickup Date"));
    QLabel *dateLabel = editor->label(QStringLiteral("Delivery or Pickup Date"));
    // Retail, the sale's own mode "Pickup", the line's not chosen yet.
    EXPECT_TRUE(shown(mode));
    EXPECT_TRUE(shown(date));
    struct Case {
        const char *lineMode;
        bool dateShown;
        const char *caption;
    };
    // Counter stands between the two others, so the date box has to disappear and then come back
    // with a new caption. Counter has no caption to compare.
    for (const Case &c : {Case{"Deliver", true, "Delivery Date"}, Case{"Counter", false, nullptr},
                          Case{"Pickup", true, "Pick up Date"}}) {
        SCOPED_TRACE(c.lineMode);
        mode->setFocus();
        const int item = mode->findText(QLatin1String(c.lineMode));
        ASSERT_GE(item, 0);
        // Steps with the arrow keys, as an operator would, until the wanted entry is current, so
        // the change reaches the line through the box itself.
        while (mode->currentIndex() != item)
            QTest::keyClick(mode, mode->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
        settle();
        EXPECT_EQ(lineText("DELIVERYMODE"), QLatin1String(c.lineMode));
        EXPECT_EQ(shown(date), c.dateShown);
        EXPECT_EQ(shown(dateLabel), c.dateShown);
        if (c.caption) {
            EXPECT_EQ(dateLabel->text(), QLatin1String(c.caption));
        }
    }
    // A lay-by shows neither.
    editor->setSalesMode(QStringLiteral("Layby"));
    // The line is still a Pickup, which showed the date a moment ago, so it is the sale's mode
    // that hides both boxes now.
    EXPECT_FALSE(shown(mode));
    EXPECT_FALSE(shown(date));
}

TEST_F(PosLineEditorTest, UnitPriceBoxFollowsThePriceMode)
{
    storedLine(10, "Item Code", "BOLT", "EA", 1);
    // The two columns hold different amounts, 10 without tax and 11.5 with it, so the text in the
    // box tells which one it shows.
    exec(QStringLiteral("update POSLINES set ORDERUNITPRICE=10, ORDERUNITPRICEWITHTAX=11.5 where SALENUMBER='S1'"));
    refreshReads();
    openOn(10);
    EXPECT_EQ(boxText("Unit Price"), QStringLiteral("10.00"));
    // Switched while the line is open: the same box has to change over to the other column at
    // once.
    editor->setPricesIncludeTax(true);
    settle();
    EXPECT_EQ(boxText("Unit Price"), QStringLiteral("11.50"));
}

} // namespace
