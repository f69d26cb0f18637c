// The sources and properties of an assembly line on the real assembly order
// screen: the supplier "Purchasing" proposes by the line's code, the only
// source kept, the quantities button with a second, and a property's
// value edited as its property asks; rows read back from the database.
#include "../documents/documentstest.h"

#include "documents/linesources.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "production/assemblylineattributes.h"
#include "production/frmassemblyorders.h"
#include "production/productionservices.h"

#include <QTabWidget>

namespace {

using production::TfrmAssemblyOrders;

class AssemblyLineSourcesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterProductionScreens();
        // This state outlives a form, so it is reset here and again in TearDown; otherwise one
        // test's order screen could colour the next.
        production::assemblyOrderState() = {};
        rows({"insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
              "insert into SUPPLIERMASTER (SUPPLIER) values ('Deck Supplies')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('WIDGET', 'Widget', 'EA')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, PRIMARYSUPPLIER, RESTRICTPURCHASING) "
              "values ('BOLT-M8', 'Bolt M8', 'EA', 'Harbour Fasteners', 1)",
              "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, PRIMARYSUPPLIER) "
              "values ('PAINT', 'Paint', 'Deck Supplies')",
              "insert into ASSEMBLYHEADER (SYSUNIQUEID, ORDERNUMBER, ORDERSTATUS, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, "
              "ORDERQTY, ORDERDATE) values (8000, 'AO1', 'Open', 'WIDGET', 'Widget', 'EA', 5, current_date)",
              "insert into ASSEMBLYLINES (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
              "LINEUNIT, ORDERQTY, LINESTATUS) values (8010, 8000, 'AO1', 10, 'Item Code', 'BOLT-M8', 'EA', 5, 'Open')",
              "insert into ASSEMBLYLINES (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
              "LINEUNIT, ORDERQTY, LINESTATUS) values (8020, 8000, 'AO1', 20, 'Descriptor Code', 'PAINT', 'EA', 1, "
              "'Open')",
              "insert into ASSEMBLYLINESOURCE (HEADERSYSUNIQUEID, ORDERNUMBER, LINECODE, SUPPLYMETHOD, SOURCEDBY, "
              "SOURCEQTY) values (8010, 'AO1', 'BOLT-M8', 'Supply from Stock', 'Internal', 5)",
              "insert into ASSEMBLYLINESOURCE (HEADERSYSUNIQUEID, ORDERNUMBER, LINECODE, SUPPLYMETHOD, SOURCEDBY, "
              "SOURCEQTY) values (8020, 'AO1', 'PAINT', 'Supply from Stock', 'Internal', 1)",
              "insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) "
              "values ('Colour', 'TEXT', 'Red' || ascii_char(13) || ascii_char(10) || 'Blue')",
              "insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Checked', 'YES/NO')"});
        // A message that offers Yes is answered Yes and any other gets OK, so a confirmation never
        // stops a test or falls to its default button.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return int((r.buttons & ui::BtnYes) ? ui::mrYes : ui::mrOk);
        });
    }
    void TearDown() override
    {
        // From here on messages take their default button, including those raised while the forms
        // below are closing.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmAssemblyOrders *>(w)) {
                // Rows still in edit are cancelled before the close, so that a test that failed
                // halfway does not leave the form closing over unsaved changes.
                for (db::DataSet *ds : f->findChildren<db::SqlDataSet *>())
                    if (ds->isEditing())
                        ds->cancel();
                w->close();
            }
        // Qt delivers deferred deletes from an event loop, which does not run here, so they are
        // sent by hand. Forms awaiting deletion then go before the state is reset and the base
        // fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        production::assemblyOrderState() = {};
        DocumentsTest::TearDown();
    }

    // Returns null when no order form is visible, so callers must assert on the result. Tab is an
    // object name; if no such widget exists the current page stays and the form is still returned.
    TfrmAssemblyOrders *openLine(int LineNumber, const char *Tab)
    {
        production::ShowAssemblyOrder(QStringLiteral("AO1"));
        TfrmAssemblyOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmAssemblyOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        // The line is chosen before its page is shown, with events settled between, so the page
        // opens on the rows of the wanted line.
        f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), LineNumber);
        settle();
        if (QWidget *tab = f->findChild<QWidget *>(QLatin1String(Tab)))
            f->lineEntryPages()->setCurrentWidget(tab);
        settle();
        return f;
    }
    // Changes one field as a user would and leaves the row unposted. Whatever the form derives
    // from the change can be read from the row before save() is called.
    static void set(db::DataSet &Row, const char *Field, const QVariant &Value)
    {
        if (!Row.isEditing())
            Row.edit();
        Row.fieldByName(QLatin1String(Field)).setValue(Value);
        settle();
    }
    // Earlier messages are cleared first, so lastMessageText() after a save can only report what
    // that save raised.
    static void save(TfrmAssemblyOrders *f)
    {
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
    }
    // Line is the SYSUNIQUEID of the order line, such as 8020, not its LINENUMBER. Only committed
    // rows are counted, so a source still being added is left out.
    int sources(int Line) const
    {
        return committed(QStringLiteral("select count(*) from ASSEMBLYLINESOURCE where HEADERSYSUNIQUEID = %1").arg(Line))
            .toInt();
    }
};

TEST_F(AssemblyLineSourcesTest, SourcesFollowTheLinesCodeAndTheOnlyOneIsKept)
{
    TfrmAssemblyOrders *f = openLine(10, "tsLineSource");
    ASSERT_TRUE(f);
    production::TAssemblyLineAttributes *a = f->LineAttributes;
    ASSERT_TRUE(a && a->DBViewSource && a->pnlSourceQuantities);
    db::SqlDataSet &src = *f->qryLineSource_;
    // The item line is offered Assembly as its second choice and the descriptor line Internal. The
    // expected suppliers are the PRIMARYSUPPLIER values of BOLT-M8 and PAINT, and lookup is the
    // tag the SUPPLIER column must carry for that line.
    const struct {
        int line;
        QStringList onDemand;
        const char *supplier;
        int lookup;
    } lines[] = {{10, {"Purchasing", "Assembly"}, "Harbour Fasteners", 3005},
                 {20, {"Purchasing", "Internal"}, "Deck Supplies", 1001}};
    for (const auto &l : lines) {
        f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), l.line);
        settle();
        // A single row is required because the column properties below are read at row 0.
        ASSERT_EQ(src.recordCount(), 1) << l.line;
        set(src, "SUPPLYMETHOD", QStringLiteral("Source on Demand"));
        // The row started as Internal; changing the supply method must empty that choice, so that
        // the user picks again from the new list.
        EXPECT_TRUE(src.fieldByName(QStringLiteral("SOURCEDBY")).asString().isEmpty()) << l.line;
        EXPECT_EQ(a->DBViewSource->columnByFieldName(QStringLiteral("SOURCEDBY"))->propertiesAt(0).items, l.onDemand)
            << l.line;
        set(src, "SOURCEDBY", QStringLiteral("Purchasing"));
        // The supplier is filled in as soon as Purchasing is chosen, before any save; the query
        // after save() then proves that it was stored.
        EXPECT_EQ(src.fieldByName(QStringLiteral("SUPPLIER")).asString(), QLatin1String(l.supplier)) << l.line;
        EXPECT_EQ(a->DBViewSource->columnByFieldName(QStringLiteral("SUPPLIER"))->tag(), l.lookup) << l.line;
        save(f);
        EXPECT_EQ(committed(QStringLiteral("select SUPPLIER from ASSEMBLYLINESOURCE where HEADERSYSUNIQUEID = %1")
                                .arg(8000 + l.line))
                      .toString(),
                  QLatin1String(l.supplier))
            << l.line;
    }

    // Back to stock: sourced internally, the supplier locked.
    set(src, "SUPPLYMETHOD", QStringLiteral("Supply from Stock"));
    EXPECT_EQ(src.fieldByName(QStringLiteral("SOURCEDBY")).asString(), QStringLiteral("Internal"));
    ui::TGridColumn::CellStyle style;
    a->DBViewSource->columnByFieldName(QStringLiteral("SUPPLIER"))->cellStyle(0, style);
    EXPECT_TRUE(style.readOnly);
    save(f);

    // With one source left the delete is refused with a message and the committed count stays at
    // 1.
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kOnlySourceRow));
    EXPECT_EQ(sources(8020), 1);
    EXPECT_FALSE(a->pnlSourceQuantities->isVisible());
    f->acAdd->trigger();
    settle();
    // The panel appears once a second source is begun, although that row is not yet saved.
    EXPECT_TRUE(a->pnlSourceQuantities->isVisible());
    set(src, "SUPPLYMETHOD", QStringLiteral("Source on Demand"));
    save(f);
    // SOURCEDBY is still empty, so the save is refused. The new row stays open, and filling that
    // field lets the next save through, giving two sources.
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kSelectSourcedBy));
    set(src, "SOURCEDBY", QStringLiteral("Internal"));
    save(f);
    EXPECT_EQ(sources(8020), 2);
    // The same action that was refused for a single source now removes one of the two.
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(sources(8020), 1);
}

TEST_F(AssemblyLineSourcesTest, APropertyValueIsEditedAsItsPropertyAsks)
{
    TfrmAssemblyOrders *f = openLine(10, "tsLineProperties");
    ASSERT_TRUE(f);
    production::TAssemblyLineAttributes *a = f->LineAttributes;
    ASSERT_TRUE(a && a->DBViewLineProperties);
    db::SqlDataSet &props = *f->qryLineProperties_;
    // Colour is a TEXT property with a stored list of values, Red and Blue, and so gets a lookup
    // button; Checked is YES/NO and gets a check box.
    const struct {
        const char *name;
        ui::EditorKind kind;
    } properties[] = {{"Colour", ui::EditorKind::ButtonLookup}, {"Checked", ui::EditorKind::CheckBox}};
    for (const auto &p : properties) {
        // acAdd follows the page in front: with the properties page open it must start a property
        // row, which the state check confirms.
        f->acAdd->trigger();
        settle();
        ASSERT_EQ(props.state(), db::DataSetState::Insert) << p.name;
        set(props, "PROPERTYNAME", QLatin1String(p.name));
        save(f);
        ASSERT_FALSE(props.isEditing()) << p.name;
        // The editor is chosen row by row, so the saved row is found again and its own recNo is
        // used to ask for the cell's properties.
        props.locate(QStringLiteral("PROPERTYNAME"), QLatin1String(p.name));
        EXPECT_EQ(a->DBViewLineProperties->columnByFieldName(QStringLiteral("PROPERTYVALUE"))
                      ->propertiesAt(props.recNo())
                      .kind,
                  p.kind)
            << p.name;
    }
    // The test set only PROPERTYNAME; the line id, order number and line code must have been
    // filled in for both rows.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ASSEMBLYLINEPROPS where HEADERSYSUNIQUEID = 8010 and "
                                       "ORDERNUMBER = 'AO1' and LINECODE = 'BOLT-M8'"))
                  .toInt(),
              2);
}

} // namespace
