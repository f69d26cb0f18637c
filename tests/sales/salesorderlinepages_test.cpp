// The sub-pages of a sales order line on the real screen: the page control
// and its captions, the line source rules, planned variants, picks, kitset
// components, properties and warranties, each row stored through the
// screen's own commands and read back from the database.
#include "../documents/linestest.h"

#include "core/screenregistry.h"
#include "documents/lineattributes.h"
#include "documents/linesources.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/verticalgrid.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlinepages.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using sales::TfrmSalesOrders;
using sales::TSalesOrderLinePages;

// Each test here follows one path: open SO1 on a line, show a sub-page, change its rows with the
// screen's own commands, then read the database with newest or count. SetUp gives SO1 one line per
// kind of code: 20 a descriptor, 30 an item, 40 a kitset, 50 a catalogue code. Rows of the
// sub-pages are found again through the line's SYSUNIQUEID, which lineKey reads.
class SalesOrderLinePagesTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        rows({"insert into SUPPLIERMASTER (SUPPLIER) values ('Deck Supplies')",
              "insert into SUPPLIERMASTER (SUPPLIER) values ('Wrong Supplier')",
              "update DESCRIPTORMASTER set PRIMARYSUPPLIER = 'Acme Supply' where DESCRIPTORCODE = 'FREIGHT'",
              "update ITEMMASTER set PRIMARYSUPPLIER = 'Acme Supply', COLOURTRACKED = 1 where ITEMCODE = 'BOLT-M8'",
              "insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUESUPPLIER, SYSUNIQUEID) "
              "values ('MARINE', 'Deck Supplies', gen_id(SYSUNIQUEID, 1))",
              // A catalogue named as the line's code: not the one it came from.
              "insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUESUPPLIER, SYSUNIQUEID) "
              "values ('CAT-ROPE', 'Wrong Supplier', gen_id(SYSUNIQUEID, 1))",
              "update SALESLINES set CODETYPE = 'Descriptor Code', LINECODE = 'FREIGHT', ORDERQTY = 1 "
              "where ORDERNUMBER = 'SO1' and LINENUMBER = 20",
              "update SALESLINES set CODETYPE = 'Item Code', LINECODE = 'BOLT-M8', LINEUNIT = 'EA', ORDERQTY = 8 "
              "where ORDERNUMBER = 'SO1' and LINENUMBER = 30",
              "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
              "values ('SO1', 40, 'Kitset Code', 'KIT1', 3)",
              "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINKEDCATALOGUENAME, ORDERQTY) "
              "values ('SO1', 50, 'Catalogue Code', 'CAT-ROPE', 'MARINE', 2)",
              "insert into WARRANTYCODES (WARRANTYCODE, WARRANTYDESCRIPTION, WARRANTYTIMEUNIT, WARRANTYTERM, "
              "SYSUNIQUEID) values ('W12', 'Twelve months', 'Months', 12, gen_id(SYSUNIQUEID, 1))",
              "insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Gate Code', 'TEXT')"});
        // Confirmations answered Yes; every message kept for the checks.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            // Yes wins wherever it is offered, even beside No or Cancel; any other message gets
            // OK. No test is therefore held up by a box, and a refusal is recognised by its text
            // through lastMessageText.
            return int((r.buttons & ui::BtnYes) ? ui::mrYes : ui::mrOk);
        });
    }

    // Opens the order as the program does, through the registered routine, and returns its screen
    // with the lines page in front and the given line current. It returns nullptr when no order
    // screen is visible, so callers assert on the result before using it. Whether the line was
    // found is not reported: the number must be one the order has.
    TfrmSalesOrders *openLine(int LineNumber, const QString &Order = QStringLiteral("SO1"))
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {Order});
        TfrmSalesOrders *f = nullptr;
        // The last visible order screen found is the one returned, so a test that opens the order
        // twice closes the first screen before calling again. The visibility check passes over a
        // screen that is closed but not yet destroyed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmSalesOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        // The sub-pages show the rows of the current line, so the line is located before a test
        // looks at any page.
        f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), LineNumber);
        settle();
        return f;
    }

    // The switch can be refused: when the page being left holds a row that cannot be posted, the
    // old page stays current. Callers that depend on the new page must have no faulty row open.
    static void showPage(TfrmSalesOrders *f, int Index)
    {
        f->lineEntryPages()->setCurrentIndex(Index);
        settle();
    }

    // Ends a test without storing leftovers. Edits are cancelled first, because a close with an
    // edit pending may ask about saving it, and this fixture answers Yes wherever it can.
    static void close(TfrmSalesOrders *f)
    {
        // findChildren searches at all depths, so the datasets of the sub-pages are reached as
        // well as the header's and the lines', as long as they are owned by the form.
        for (db::DataSet *ds : f->findChildren<db::SqlDataSet *>())
            if (ds->isEditing())
                ds->cancel();
        f->close();
        settle();
    }

    // Changes a field of the current row without storing it; acSave does that. A row already in
    // edit or insert is left in that state, so several calls build up one change, and a new row is
    // not turned into an edit of another. An empty QVariant clears the field.
    static void set(db::DataSet &Row, const char *Field, const QVariant &Value)
    {
        if (!Row.isEditing())
            Row.edit();
        Row.fieldByName(QLatin1String(Field)).setValue(Value);
    }

    // Reads the key from the database rather than the screen, as text that can be appended to a
    // condition. It looks in SO1 only, and the line must still exist, so a test that deletes the
    // line takes the key beforehand.
    QString lineKey(int LineNumber) const
    {
        return newest(QStringLiteral("SALESLINES"), QStringLiteral("SYSUNIQUEID"),
                      QStringLiteral("ORDERNUMBER='SO1' and LINENUMBER=%1").arg(LineNumber));
    }
};

// The words a source row offers, by the line's code type and its method;
// the supplier a "Purchasing" source starts with, by the line's type (a
// catalogue line's from the catalogue it was taken from, not one named
// like its code; none for a kitset).
TEST_F(SalesOrderLinePagesTest, SourceRowsOfferTheMethodsAndSuppliersOfTheirLine)
{
    // This table checks the rule by itself, before any screen is open. Stock is always sourced
    // internally here, demand can be met by purchasing in both cases, and the second choice
    // depends on the code: assembly for an item, internal for a descriptor. Without a method
    // nothing is offered.
    const struct {
        const char *method, *codeType;
        QStringList offered;
    } words[] = {
        {"Supply from Stock", "Item Code", {"Internal"}},
        {"Supply from Stock", "Descriptor Code", {"Internal"}},
        {"Source on Demand", "Item Code", {"Purchasing", "Assembly"}},
        {"Source on Demand", "Descriptor Code", {"Purchasing", "Internal"}},
        {"", "Item Code", {}},
    };
    for (const auto &w : words)
        EXPECT_EQ(documents::SourcedByFor(QLatin1String(w.method), QLatin1String(w.codeType)), w.offered)
            << w.method << " / " << w.codeType;

    TfrmSalesOrders *f = openLine(20);
    ASSERT_TRUE(f);
    TSalesOrderLinePages *pages = f->LinePages;
    showPage(f, TSalesOrderLinePages::LineSource);
    ui::TGridColumn *method = pages->DBViewSource->columnByFieldName(QStringLiteral("SUPPLYMETHOD"));
    ASSERT_TRUE(method);
    const struct {
        int line;
        QStringList methods;
        const char *supplier;
    } lines[] = {{20, {"Source on Demand"}, "Acme Supply"},
                 {30, {"Source on Demand", "Supply from Stock"}, "Acme Supply"},
                 {40, {"Source on Demand"}, "null"},
                 {50, {"Source on Demand"}, "Deck Supplies"}};
    for (const auto &l : lines) {
        f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), l.line);
        settle();
        db::SqlDataSet &src = *pages->qryLineSource_;
        // The test adds no source row, yet each line must show exactly one. The method choices are
        // then read from row 0, since the list belongs to the row and not to the whole column.
        ASSERT_EQ(src.recordCount(), 1) << "line " << l.line;
        EXPECT_EQ(method->propertiesAt(0).items, l.methods) << "line " << l.line;
        set(src, "SUPPLYMETHOD", QStringLiteral("Source on Demand"));
        set(src, "SOURCEDBY", QStringLiteral("Purchasing"));
        // The method was set before the sourced-by because a change of method can reset the
        // sourced-by. In the opposite order the word Purchasing could be lost before the save.
        f->acSave->trigger();
        settle();
        EXPECT_FALSE(src.isEditing()) << "line " << l.line;
        // The supplier was never set by the test, so the value read back is the one the screen
        // filled in for a purchased source.
        EXPECT_EQ(newest(QStringLiteral("SALESLINESOURCE"), QStringLiteral("SOURCEDBY,SUPPLIER"),
                         QStringLiteral("HEADERSYSUNIQUEID=") + lineKey(l.line)),
                  QStringLiteral("Purchasing|") + QLatin1String(l.supplier))
            << "line " << l.line;
    }
    close(f);
}

TEST_F(SalesOrderLinePagesTest, SourceRowsAreCheckedAndTheOnlyOneIsKept)
{
    TfrmSalesOrders *f = openLine(30);
    ASSERT_TRUE(f);
    TSalesOrderLinePages *pages = f->LinePages;
    showPage(f, TSalesOrderLinePages::LineSource);
    db::SqlDataSet &src = *pages->qryLineSource_;
    const QString where = QStringLiteral("HEADERSYSUNIQUEID=") + lineKey(30);

    // "Supply from Stock" is sourced internally; back on demand, nothing is.
    set(src, "SUPPLYMETHOD", QStringLiteral("Supply from Stock"));
    // The sourced-by is already filled while the row is still being edited: the change of method
    // brings it, not the save.
    EXPECT_EQ(src.fieldByName(QStringLiteral("SOURCEDBY")).asString(), QStringLiteral("Internal"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(newest(QStringLiteral("SALESLINESOURCE"), QStringLiteral("SUPPLYMETHOD,SOURCEDBY"), where),
              QStringLiteral("Supply from Stock|Internal"));

    // The only row of the line stays.
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kOnlySourceRow));
    EXPECT_EQ(count(QStringLiteral("SALESLINESOURCE"), where), 1);

    // A second row: refused without a method, then without a sourced-by;
    // with both it is stored and the quantities panel shows.
    EXPECT_FALSE(pages->pnlSourceQuantities->isVisible());
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(src.state(), db::DataSetState::Insert);
    EXPECT_EQ(src.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT-M8"));
    EXPECT_EQ(src.fieldByName(QStringLiteral("SOURCEQTY")).asDouble(), 0.0);
    // The panel appears as soon as the second row is started, although only one is stored so far.
    EXPECT_TRUE(pages->pnlSourceQuantities->isVisible());
    set(src, "SUPPLYMETHOD", QVariant());
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kSelectSupplyMethod));
    EXPECT_TRUE(src.isEditing());
    set(src, "SUPPLYMETHOD", QStringLiteral("Source on Demand"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kSelectSourcedBy));
    EXPECT_TRUE(src.isEditing());
    // A refused row keeps the page: switching away posts it first.
    showPage(f, TSalesOrderLinePages::LineProperties);
    // The move to the properties page was asked for but did not happen, because the row still has
    // no sourced-by. The count after it shows that the attempt stored nothing.
    EXPECT_EQ(f->lineEntryPages()->currentIndex(), int(TSalesOrderLinePages::LineSource));
    EXPECT_EQ(count(QStringLiteral("SALESLINESOURCE"), where), 1);
    set(src, "SOURCEDBY", QStringLiteral("Assembly"));
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(src.isEditing());
    EXPECT_EQ(count(QStringLiteral("SALESLINESOURCE"), where), 2);
    EXPECT_TRUE(pages->pnlSourceQuantities->isVisible());
    // With two, one may go.
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(count(QStringLiteral("SALESLINESOURCE"), where), 1);
    close(f);
}

TEST_F(SalesOrderLinePagesTest, PagesCaptionTheLineAndTheCommandsFollowThePageShown)
{
    TfrmSalesOrders *f = openLine(30);
    ASSERT_TRUE(f);
    QTabWidget *pages = f->lineEntryPages();
    const QStringList captions{"Sales Line",   "Line Source",     "Line Properties", "Planned Variants",
                               "Picked Lines", "Kitset Contents", "Warranty",        "Rental Code",
                               "Order History", "Additional Fields"};
    // More tabs than the list names are accepted. Fewer stop the test, so the loop does not ask
    // for a tab that is not there.
    ASSERT_GE(pages->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(pages->tabText(i), captions.at(i)) << i;
    // The boxes are found by object name on shown and hidden pages alike. The line number must
    // therefore be set on all of them when the line changes, not just on the page in front.
    for (const char *group : {"grpLineSource", "grpLineProperties", "grpPlannedVariants", "grpActualIssues",
                              "grpKitsetContents", "grpWarranty", "grpOrderHistory"}) {
        auto *box = pages->findChild<QGroupBox *>(QLatin1String(group));
        ASSERT_TRUE(box) << group;
        EXPECT_EQ(box->title(), QStringLiteral("Line No: 30")) << group;
    }
    // A colour-tracked item shows its planned variants, a kitset its
    // contents, never the other's.
    EXPECT_TRUE(pages->isTabVisible(TSalesOrderLinePages::PlannedVariants));
    EXPECT_FALSE(pages->isTabVisible(TSalesOrderLinePages::KitsetContents));
    f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), 40);
    settle();
    EXPECT_FALSE(pages->isTabVisible(TSalesOrderLinePages::PlannedVariants));
    EXPECT_TRUE(pages->isTabVisible(TSalesOrderLinePages::KitsetContents));
    EXPECT_EQ(pages->findChild<QGroupBox *>(QStringLiteral("grpWarranty"))->title(), QStringLiteral("Line No: 40"));

    const struct {
        int page;
        db::SqlDataSet *rows;
        bool panel;
    } follows[] = {{TSalesOrderLinePages::SalesLine, f->qryDetailLines_, true},
                   {TSalesOrderLinePages::LineSource, f->LinePages->qryLineSource_, true},
                   {TSalesOrderLinePages::LineProperties, f->LinePages->qryLineProperties_, true},
                   {TSalesOrderLinePages::KitsetContents, f->LinePages->qryKitsetComponents_, true},
                   {TSalesOrderLinePages::Warranty, f->LinePages->qryWarrantyContents_, true},
                   {TSalesOrderLinePages::OrderHistory, f->qryDetailLines_, false}};
    for (const auto &p : follows) {
        showPage(f, p.page);
        // This compares pointers, so the commands must be tied to the very dataset the page shows,
        // not to another one with the same rows.
        EXPECT_EQ(f->actionDataSet(), p.rows) << p.page;
        EXPECT_EQ(f->acAdd->isVisible(), p.panel) << p.page;
    }
    close(f);
}

// 4 then 5 on a line of 8 is refused; so is the stored 4 raised to 9 (the
// edited row counts at its new quantity), while 4 raised to 8 alone fits.
TEST_F(SalesOrderLinePagesTest, PlannedVariantsNeverExceedTheLineQty)
{
    TfrmSalesOrders *f = openLine(30);
    ASSERT_TRUE(f);
    showPage(f, TSalesOrderLinePages::PlannedVariants);
    db::SqlDataSet &v = *f->LinePages->qryPlannedVariants_;
    const QString where = QStringLiteral("HEADERSYSUNIQUEID=") + lineKey(30);
    f->acAdd->trigger();
    settle();
    set(v, "ITEMCOLOUR", QStringLiteral("Red"));
    set(v, "VARIANTQTY", 4);
    f->acSave->trigger();
    settle();
    // Only the colour and the quantity were set. The order number and the code come from the line
    // the variant belongs to.
    EXPECT_EQ(newest(QStringLiteral("SALESLINEVARIANTS"), QStringLiteral("ORDERNUMBER,LINECODE,VARIANTQTY"), where),
              QStringLiteral("SO1|BOLT-M8|4.000000000000000"));

    f->acAdd->trigger();
    settle();
    set(v, "ITEMCOLOUR", QStringLiteral("Blue"));
    set(v, "VARIANTQTY", 5);
    // Earlier messages are dropped, so the text checked below can only come from this save.
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kVariantQtyExceedsLine));
    EXPECT_EQ(v.state(), db::DataSetState::Insert);
    EXPECT_EQ(count(QStringLiteral("SALESLINEVARIANTS"), where), 1);
    // The refused row is still an open insert. It is given up here so that the edits below begin
    // from the stored Red row of 4.
    v.cancel();
    settle();

    // The refused 9 comes first because its check expects the stored 4 to be unchanged. The 8 then
    // fits exactly: no other variant is stored, so the total is 8. If the old 4 were counted too,
    // it would come to 12 and be refused.
    const struct {
        double qty;
        bool stored;
    } edits[] = {{9, false}, {8, true}};
    for (const auto &e : edits) {
        ui::clearShownMessages();
        v.locate(QStringLiteral("ITEMCOLOUR"), QStringLiteral("Red"));
        set(v, "VARIANTQTY", e.qty);
        f->acSave->trigger();
        settle();
        EXPECT_EQ(lastMessageText().isEmpty(), e.stored) << e.qty;
        // After a refusal the row remains in edit with the 9 in it. Cancelling brings the 4 back
        // before the next round locates the row again.
        if (v.isEditing())
            v.cancel();
        EXPECT_EQ(newest(QStringLiteral("SALESLINEVARIANTS"), QStringLiteral("VARIANTQTY"), where),
                  e.stored ? QStringLiteral("8.000000000000000") : QStringLiteral("4.000000000000000"))
            << e.qty;
    }
    close(f);
}

TEST_F(SalesOrderLinePagesTest, AKitsetComponentRequiresItsQtyPerKitsetTimesTheLine)
{
    rows({"insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('ROPE', 'Mooring rope', 'M')"});
    TfrmSalesOrders *f = openLine(40);
    ASSERT_TRUE(f);
    showPage(f, TSalesOrderLinePages::KitsetContents);
    db::SqlDataSet &c = *f->LinePages->qryKitsetComponents_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(c.state(), db::DataSetState::Insert);
    set(c, "COMPONENTCODE", QStringLiteral("rope"));
    set(c, "PERLINEQTY", 2);
    // The total is worked out while typing, before any save: 2 per kitset times the line's 3 makes
    // 6. The code was given in lower case and must still find ROPE, whose unit and description are
    // read back below.
    EXPECT_EQ(c.fieldByName(QStringLiteral("TOTALREQUIREDQTY")).asDouble(), 6.0);
    f->acSave->trigger();
    settle();
    const QString where = QStringLiteral("HEADERSYSUNIQUEID=") + lineKey(40);
    // The 10 is the component's own line number among the requirements, not the number of the
    // order line, which is 40.
    EXPECT_EQ(newest(QStringLiteral("SALESLINEREQUIREMENTS"),
                     QStringLiteral("LINENUMBER,COMPONENTTYPE,COMPONENTUNIT,COMPONENTDESCRIPTION,PERLINEQTY,"
                                    "TOTALREQUIREDQTY"),
                     where),
              QStringLiteral("10|Item Code|M|Mooring rope|2.0000|6.0000"));
    close(f);
    // The line's quantity changed elsewhere: the database keeps the
    // component in step.
    exec(QStringLiteral("update SALESLINES set ORDERQTY = 5 where ORDERNUMBER = 'SO1' and LINENUMBER = 40"));
    // The quantity was changed by a plain update with the screen closed, so no screen code is
    // involved: 2 per kitset times 5 gives 10.
    EXPECT_EQ(newest(QStringLiteral("SALESLINEREQUIREMENTS"), QStringLiteral("TOTALREQUIREDQTY"), where),
              QStringLiteral("10.0000"));
}

TEST_F(SalesOrderLinePagesTest, PicksAreAddedOnCounterOrdersOnly)
{
    rows({"update SALESHEADER set ORDERSTYLE = 'Delivery' where ORDERNUMBER = 'SO1'"});
    TfrmSalesOrders *f = openLine(30);
    ASSERT_TRUE(f);
    showPage(f, TSalesOrderLinePages::PickedLines);
    db::SqlDataSet &p = *f->LinePages->qryActualIssues_;
    EXPECT_FALSE(f->acAdd->isVisible());
    // The command is triggered although it is hidden, to show that a Delivery order starts no pick
    // that way either.
    f->acAdd->trigger();
    settle();
    EXPECT_FALSE(p.isEditing());
    close(f);

    // The style is changed outside the screen, so the order is closed before and opened afresh
    // after it. The location has to exist because the header names it as the place new picks are
    // issued from.
    rows({"insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'BIN1')",
          "update SALESHEADER set ORDERSTYLE = 'Counter', OVERRIDELOCATIONS = 1, DEFAULTISSUEWAREHOUSE = 'MAIN', "
          "DEFAULTISSUELOCATION = 'BIN1' where ORDERNUMBER = 'SO1'"});
    f = openLine(30);
    ASSERT_TRUE(f);
    showPage(f, TSalesOrderLinePages::PickedLines);
    EXPECT_TRUE(f->acAdd->isVisible());
    // A new reference is needed, since p belongs to the screen that was closed.
    db::SqlDataSet &q = *f->LinePages->qryActualIssues_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(q.state(), db::DataSetState::Insert);
    set(q, "PICKEDQTY", 2);
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(q.isEditing()) << lastMessageText().toStdString();
    const QString key = lineKey(30);
    // Only the quantity was entered. The type, code and unit come from the line, and the warehouse
    // and location from the header that overrides them.
    EXPECT_EQ(newest(QStringLiteral("SALESDELLINESPICKED"),
                     QStringLiteral("ORDERNUMBER,CODETYPE,LINECODE,PICKUNIT,PICKEDQTY,PICKWAREHOUSE,PICKLOCATION,"
                                    "HEADERSYSUNIQUEID"),
                     QStringLiteral("SALESLINESYSID=") + key),
              QStringLiteral("SO1|Item Code|BOLT-M8|EA|2.0000|MAIN|BIN1|") + key);
    // The picked total must reach both the stored line and the open screen's row, without opening
    // the order again. The inventory check after them expects -2, as this test puts no stock in
    // BIN1 before picking 2 from it.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("TOTALPICKEDQTY"), QStringLiteral("SYSUNIQUEID=") + key),
              QStringLiteral("2.0000"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("TOTALPICKEDQTY")).asDouble(), 2.0);
    // Through the stock path: the place gives up what was picked.
    EXPECT_EQ(newest(QStringLiteral("INVENTORY"), QStringLiteral("INVENTORYQTY"),
                     QStringLiteral("ITEMCODE='BOLT-M8' and WAREHOUSECODE='MAIN' and LOCATIONCODE='BIN1'")),
              QStringLiteral("-2.000000000000000"));
    // A pick made is no longer typed into.
    ui::TGridColumn *qty = f->LinePages->DBViewActualIssues->columnByFieldName(QStringLiteral("PICKEDQTY"));
    ui::TGridColumn::CellStyle style;
    // The style is asked for the record just stored, because read-only depends on the row: a new
    // pick in the same column can still be typed into.
    qty->cellStyle(q.recNo(), style);
    EXPECT_TRUE(style.readOnly);
    // A pick without a code is refused by its Qty button and its save; a
    // new pick of nothing is given up when its grid is left.
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(q.state(), db::DataSetState::Insert);
    set(q, "LINECODE", QVariant());
    ui::clearShownMessages();
    f->LinePages->DBViewActualIssuesPICKEDQTYPropertiesButtonClick();
    EXPECT_EQ(lastMessageText(), QLatin1String(sales::kPickEnterACode));
    set(q, "PICKEDQTY", 1);
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(sales::kPickEnterACode));
    EXPECT_EQ(q.state(), db::DataSetState::Insert);
    set(q, "PICKEDQTY", 0);
    // The grid's exit handler is called directly. With a quantity of 0 the unfinished pick is
    // dropped without being stored, so the count below is still the one pick made earlier.
    f->LinePages->cxGrid5Exit();
    settle();
    EXPECT_FALSE(q.isEditing());
    EXPECT_EQ(count(QStringLiteral("SALESDELLINESPICKED"), QStringLiteral("SALESLINESYSID=") + key), 1);
    // The header's places are chosen only while it overrides them.
    auto *warehouse = f->findChild<QWidget *>(QStringLiteral("edtIssueWarehouse"));
    ASSERT_TRUE(warehouse);
    EXPECT_TRUE(warehouse->isEnabled());
    close(f);
    rows({"update SALESHEADER set OVERRIDELOCATIONS = 0 where ORDERNUMBER = 'SO1'"});
    f = openLine(30);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtIssueWarehouse"))->isEnabled());
    close(f);
}

TEST_F(SalesOrderLinePagesTest, PropertiesAndWarrantiesBelongToTheirLine)
{
    TfrmSalesOrders *f = openLine(30);
    ASSERT_TRUE(f);
    // The key is read now because the line is deleted at the end, when it could no longer be
    // looked up.
    const QString where = QStringLiteral("HEADERSYSUNIQUEID=") + lineKey(30);
    showPage(f, TSalesOrderLinePages::LineProperties);
    db::SqlDataSet &props = *f->LinePages->qryLineProperties_;
    f->acAdd->trigger();
    settle();
    set(props, "PROPERTYNAME", QStringLiteral("Gate Code"));
    set(props, "PROPERTYVALUE", QStringLiteral("4471"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(newest(QStringLiteral("SALESLINEPROPERTIES"),
                     QStringLiteral("ORDERNUMBER,CODETYPE,LINECODE,PROPERTYNAME,PROPERTYVALUE"), where),
              QStringLiteral("SO1|Item Code|BOLT-M8|Gate Code|4471"));

    showPage(f, TSalesOrderLinePages::Warranty);
    db::SqlDataSet &w = *f->LinePages->qryWarrantyContents_;
    f->acAdd->trigger();
    settle();
    set(w, "WARRANTYCODE", QStringLiteral("W12"));
    f->acSave->trigger();
    settle();
    // Only the warranty code was set. The description, unit and term are copied from the W12 row
    // that SetUp stored.
    EXPECT_EQ(newest(QStringLiteral("SALESLINEWARRANTIES"),
                     QStringLiteral("ORDERNUMBER,WARRANTYCODE,WARRANTYDESCRIPTION,WARRANTYTIMEUNIT,WARRANTYTERM"),
                     where),
              QStringLiteral("SO1|W12|Twelve months|Months|12"));
    close(f);
    // A line deleted takes them with it.
    exec(QStringLiteral("delete from SALESLINES where ORDERNUMBER = 'SO1' and LINENUMBER = 30"));
    EXPECT_EQ(count(QStringLiteral("SALESLINEPROPERTIES"), where) + count(QStringLiteral("SALESLINEWARRANTIES"), where),
              0);
}

// The "Code" button of a new pick offers the codes of the pick's type and
// brings the code's unit (and an item's issue places); the pick is stored
// with them.
TEST_F(SalesOrderLinePagesTest, APickCodeIsChosenFromTheListOfItsType)
{
    // Each code gets a unit of its own, TRIP, HR or BOX, so a unit left over from the line or from
    // the case before would show up as a wrong value.
    rows({"insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'BIN2')",
          "update ITEMMASTER set ITEMUNIT = 'BOX', DEFAULTISSUEWHOUSE = 'MAIN', DEFAULTISSUELOCATION = 'BIN2' "
          "where ITEMCODE = 'NUT-M8'",
          "update DESCRIPTORMASTER set DESCRIPTORUNIT = 'TRIP' where DESCRIPTORCODE = 'FREIGHT'",
          "insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, SYSUNIQUEID) "
          "values ('FIT', 'Fitting', 'HR', gen_id(SYSUNIQUEID, 1))",
          "update SALESHEADER set ORDERSTYLE = 'Counter' where ORDERNUMBER = 'SO1'"});
    TfrmSalesOrders *f = openLine(30);
    ASSERT_TRUE(f);
    showPage(f, TSalesOrderLinePages::PickedLines);
    db::SqlDataSet &p = *f->LinePages->qryActualIssues_;
    // All three cases use the same unsaved row, and the item comes last because that is the pick
    // saved and read back afterwards. Only the item has issue places; for the other two the
    // trailing bars stand for an empty warehouse and location.
    const struct {
        const char *type, *code, *expected; // code, unit, warehouse, location
    } cases[] = {{"Descriptor Code", "FREIGHT", "FREIGHT|TRIP||"},
                 {"Labour Code", "FIT", "FIT|HR||"},
                 {"Item Code", "NUT-M8", "NUT-M8|BOX|MAIN|BIN2"}};
    for (const auto &c : cases) {
        // Add is needed for the first case only. Nothing is saved inside the loop, so the row is
        // still in insert for the other cases.
        if (!p.isEditing()) {
            f->acAdd->trigger();
            settle();
        }
        ASSERT_EQ(p.state(), db::DataSetState::Insert) << c.type;
        set(p, "CODETYPE", QLatin1String(c.type));
        set(p, "PICKWAREHOUSE", QVariant());
        set(p, "PICKLOCATION", QVariant());
        // The row to choose is named before the button is pressed. The places were cleared just
        // above, so whatever is found in them afterwards was brought by the code.
        pickRowHolding(QLatin1String(c.code));
        f->LinePages->DBViewActualIssuesLINECODEPropertiesButtonClick();
        settle();
        QStringList got;
        for (const char *field : {"LINECODE", "PICKUNIT", "PICKWAREHOUSE", "PICKLOCATION"})
            got << p.fieldByName(QLatin1String(field)).asString();
        EXPECT_EQ(got.join(QLatin1Char('|')), QLatin1String(c.expected)) << c.type;
    }
    set(p, "PICKEDQTY", 3);
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(p.isEditing()) << lastMessageText().toStdString();
    EXPECT_EQ(newest(QStringLiteral("SALESDELLINESPICKED"),
                     QStringLiteral("CODETYPE,LINECODE,PICKUNIT,PICKEDQTY,PICKWAREHOUSE,PICKLOCATION"),
                     QStringLiteral("SALESLINESYSID=") + lineKey(30)),
              QStringLiteral("Item Code|NUT-M8|BOX|3.0000|MAIN|BIN2"));
    // A pick made is not given another code.
    const QString stored = p.fieldByName(QStringLiteral("LINECODE")).asString();
    f->LinePages->DBViewActualIssuesLINECODEPropertiesButtonClick();
    settle();
    EXPECT_FALSE(p.isEditing());
    EXPECT_EQ(p.fieldByName(QStringLiteral("LINECODE")).asString(), stored);
    close(f);
}

// A component added on the page is typed at its code at once.
TEST_F(SalesOrderLinePagesTest, ANewComponentIsTypedAtItsCode)
{
    rows({"insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('ROPE', 'Mooring rope', 'M')"});
    TfrmSalesOrders *f = openLine(40);
    ASSERT_TRUE(f);
    showPage(f, TSalesOrderLinePages::KitsetContents);
    ui::TGridDBTableView *view = f->LinePages->DBViewLineAllocations;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->LinePages->qryKitsetComponents_->state(), db::DataSetState::Insert);
    // Nothing has been clicked: Add itself must have put the focus into an editor inside the grid.
    // The cast gives null when the focus is on anything but a line edit, and the assert below
    // stops the test then.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(view->isAncestorOf(editor));
    EXPECT_EQ(view->currentIndex().column(),
              int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("COMPONENTCODE")))));
    QTest::keyClicks(editor, QStringLiteral("ROPE"));
    // Tab leaves the cell, which hands the typed text to the row before the save. No quantity is
    // typed, yet the total is 3: one per kitset on a line of 3.
    QTest::keyClick(editor, Qt::Key_Tab);
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(newest(QStringLiteral("SALESLINEREQUIREMENTS"),
                     QStringLiteral("COMPONENTCODE,COMPONENTUNIT,COMPONENTDESCRIPTION,TOTALREQUIREDQTY"),
                     QStringLiteral("HEADERSYSUNIQUEID=") + lineKey(40)),
              QStringLiteral("ROPE|M|Mooring rope|3.0000"));
    close(f);
}

// The line's additional fields show on the "Sales Line" sub-page, their
// own page and as lines grid columns only when the company defines some;
// a value typed into the grid column is stored on the line.
TEST_F(SalesOrderLinePagesTest, LineAdditionalFieldsShowOnlyWhenDefined)
{
    // The round without a definition has to come first, because the definition added in the second
    // round stays in the database.
    for (const bool defined : {false, true}) {
        if (defined) {
            exec(QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE, "
                                "ADDFIELDCAPTION, SORTSEQUENCE) values (gen_id(SYSUNIQUEID, 1), 'Sales Lines', "
                                "'ADDITIONALFIELD_2', 'Text', 'Berth', 1)"));
            // The definition was inserted behind the program's back, so its reads are refreshed
            // before the next screen opens and decides what to show.
            refreshReads();
        }
        TfrmSalesOrders *f = openLine(30);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->LinePages->grpLineAdditionalFields);
        EXPECT_EQ(f->LinePages->grpLineAdditionalFields->isVisible(), defined);
        EXPECT_EQ(f->lineEntryPages()->isTabVisible(TSalesOrderLinePages::AdditionalFields), defined);
        ui::TGridDBTableView *view = f->documentLinesView();
        QStringList shown;
        // All visible additional columns are collected, not just the expected one. Comparing the
        // whole list also proves that the fields nobody defined stay hidden.
        for (ui::TGridColumn *c : view->columns())
            if (c->isVisible() && (c->fieldName().contains(QLatin1String("ADDITIONAL"))))
                shown << c->fieldName() + QLatin1Char('=') + c->caption();
        EXPECT_EQ(shown, defined ? QStringList{QStringLiteral("ADDITIONALFIELD_2=Berth")} : QStringList()) << defined;
        if (defined) {
            auto *row = f->LinePages->grpLineAdditionalFields->findChild<ui::TDBVerticalGrid *>();
            ASSERT_TRUE(row);
            EXPECT_NE(row->rowByFieldName(QStringLiteral("ADDITIONALFIELD_2")), nullptr);
            // Typed into the lines grid's column.
            const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("ADDITIONALFIELD_2"))));
            const QModelIndex at = view->model()->index(f->qryDetailLines_->recNo(), column);
            view->setFocus();
            view->setCurrentIndex(at);
            view->edit(at);
            settle();
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, QStringLiteral("B7"));
            // Return closes the cell editor and passes B7 to the row; only the save after it
            // writes the line.
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
            f->acSave->trigger();
            settle();
            EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("ADDITIONALFIELD_2"),
                             QStringLiteral("SYSUNIQUEID=") + lineKey(30)),
                      QStringLiteral("B7"));
        }
        close(f);
        // Deferred deletions are not carried out by an ordinary processEvents call, so they are
        // sent here by hand. A screen waiting for deletion is gone before the second round opens
        // its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
