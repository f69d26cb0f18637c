// "Purchase Properties" and "Purchase Shipment Properties" as a user keeps
// them: a row needs its property and its value, a property with allowed
// values takes only those (in any letter case) and offers them on its
// button, one of no type and no values takes nothing typed, a date is
// stored as yyyy-MM-dd; the shipment screen opened on nothing or on a
// closed shipment stays on its list.
#include "../documents/documentstest.h"

#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"
#include "purchasing/frmpurchaseproperties.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

using purchasing::TfrmPurchaseProperties;
using purchasing::TfrmPurchaseShipProperties;

// Cases change a grid row in two ways: setCell writes straight to the model, while typeValue sends
// keys through the cell's editor and so meets its checks and messages. Both work on the dataset's
// current record.
class PurchasePropertiesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The properties cover the kinds of value the screen tells apart: Colour has a list, its
        // values separated by CR LF, Remark has neither type nor list, and the other four have a
        // type only.
        rows({QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDESCRIPTION) "
                             "values ('PO7', 'Open', 'Harbour Fasteners', 'Spring stock')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYVALUES) values ('Colour', "
                             "'Red' || ascii_char(13) || ascii_char(10) || 'Green')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME) values ('Remark')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Arrival', 'Date')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Inspected', 'Yes/No')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Gate', 'Time')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Weight', 'Decimal')")});
        purchasing::RegisterPurchasePropertyScreens();
    }
    template <class Form>
    static Form *openOn(const QString &Code)
    {
        // The code is set before the screen is prepared. The check on activation is an EXPECT
        // because ASSERT cannot be used in a function that returns a value; the form is returned
        // even if it fails.
        auto *f = new Form;
        f->setCode(Code);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        QCoreApplication::processEvents();
        return f;
    }
    static void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The record number is used unchanged as the model's row, so the grid must show the records in
    // dataset order, counted from the same start.
    static int row(common::TfrmSubform *f) { return f->qryMasterEntry_->recNo(); }
    // Returns whether the model took the value; the row itself is stored only by a later Save.
    static bool setCell(common::TfrmSubform *f, const QString &field, const QVariant &value)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        const bool written = m->setData(m->index(row(f), columnOf(f->DBEntryView, field)), value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }
    // Types into the value cell; the message of a refusal, or empty.
    static QString typeValue(common::TfrmSubform *f, const QString &text)
    {
        // Cleared first, so that the text returned can only come from this entry and not from an
        // earlier refusal.
        ui::clearShownMessages();
        typeIntoCell(f->DBEntryView, row(f), columnOf(f->DBEntryView, QStringLiteral("PROPERTYVALUE")), text);
        QTest::qWait(20);
        const QModelIndex cell = f->DBEntryView->model()->index(row(f), columnOf(f->DBEntryView, QStringLiteral("PROPERTYVALUE")));
        // An editor still open on the cell is left with Escape, so refused text does not linger
        // into the next step.
        if (QWidget *again = f->DBEntryView->indexWidget(cell))
            QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return lastMessageText();
    }
    // Reads the dataset's current record, which may hold a value that is not saved yet.
    static QString value(common::TfrmSubform *f) { return f->qryMasterEntry_->fieldByName(QStringLiteral("PROPERTYVALUE")).asString(); }
};

TEST_F(PurchasePropertiesTest, AnOrdersPropertiesTakeTheirAllowedAndTypedValues)
{
    TfrmPurchaseProperties *f = openOn<TfrmPurchaseProperties>(QStringLiteral("PO7"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Properties"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);

    // A row needs its property, then its value.
    click(f->btnAdd);
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Property"));
    ASSERT_TRUE(setCell(f, QStringLiteral("PROPERTYNAME"), QStringLiteral("Colour")));
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Value"));
    // Neither of the two refused saves may have left a row behind.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASEHEADERPROPERTIES")).toInt(), 0);

    // "Blue" is not one of Red and Green; "green" is.
    EXPECT_EQ(typeValue(f, QStringLiteral("Blue")),
              QStringLiteral("The property value you have entered is not one you have set"));
    // Letter case is ignored in the comparison but kept in the value: the row below holds "green"
    // as typed, not the "Green" of the list. Its SOURCENAME was not entered by the case either.
    EXPECT_EQ(typeValue(f, QStringLiteral("green")), QString());
    click(f->btnSave);
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select ORDERNUMBER || '|' || PROPERTYNAME || '|' || "
                                                       "PROPERTYVALUE || '|' || SOURCENAME from PURCHASEHEADERPROPERTIES"))),
              QStringLiteral("PO7|Colour|green|Purchasing"));

    // Both values on the button, "Select a Property Value".
    QStringList offered;
    QString title;
    // Set up before the button is clicked, since the list is answered while it is open. The 0
    // picks the first entry, which is why the cell changes from "green" to "Red".
    readPickList(title, offered, 0);
    const QModelIndex cell = f->DBEntryView->model()->index(row(f), columnOf(f->DBEntryView, QStringLiteral("PROPERTYVALUE")));
    f->DBEntryView->setFocus();
    f->DBEntryView->setCurrentIndex(cell);
    // The button belongs to the cell's editor, and indexWidget finds that only while the cell is
    // being edited.
    f->DBEntryView->edit(cell);
    auto *editor = qobject_cast<ui::TButtonEdit *>(f->DBEntryView->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->clickButton(0);
    EXPECT_EQ(title, QStringLiteral("Select a Property Value"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Red"), QStringLiteral("Green")}));
    EXPECT_EQ(value(f), QStringLiteral("Red"));
    click(f->btnSave);

    // No type and no values: nothing typed is taken, and the row cannot be
    // stored.
    click(f->btnAdd);
    ASSERT_TRUE(setCell(f, QStringLiteral("PROPERTYNAME"), QStringLiteral("Remark")));
    EXPECT_EQ(typeValue(f, QStringLiteral("anything")),
              QStringLiteral("The property value you have entered is not one you have set"));
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Value"));
    // The refused row is still pending; without the cancel, the next Add would start on top of it.
    f->qryMasterEntry_->cancel();

    // Typed values in their locale-free form, whatever the locale shows.
    const struct {
        const char *property;
        QVariant edited;
        const char *stored;
    } typed[] = {{"Arrival", QDate(2025, 3, 5), "2025-03-05"},
                 {"Inspected", true, "1"},
                 {"Gate", QTime(14, 30, 5), "14:30:05"},
                 {"Weight", 1234.5, "1234.5"}};
    // A property is added once here, so the select by its name finds one row. The values go in as
    // typed variants, which keeps the locale's way of writing dates and decimals out of the input:
    // 1234.5 has to come back as "1234.5", without a thousands separator.
    for (const auto &c : typed) {
        click(f->btnAdd);
        ASSERT_TRUE(setCell(f, QStringLiteral("PROPERTYNAME"), QLatin1String(c.property)));
        ASSERT_TRUE(setCell(f, QStringLiteral("PROPERTYVALUE"), c.edited)) << c.property;
        click(f->btnSave);
        EXPECT_EQ(db::variantText(committed(QStringLiteral("select PROPERTYVALUE from PURCHASEHEADERPROPERTIES where "
                                                           "PROPERTYNAME = '%1'").arg(QLatin1String(c.property)))),
                  QLatin1String(c.stored))
            << c.property;
    }
    f->close();
}

TEST_F(PurchasePropertiesTest, TheShipmentScreenOnNoneOrAClosedShipmentStaysOnItsList)
{
    // Shipment 41 is closed in one block because a USER_TRANSACTION context variable lasts only as
    // long as its transaction, so it must be set in the one that does the update. The variable d
    // merely takes the function's result. Shipment 42 stays unclosed.
    rows({QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (41, 'Arrived')"),
          QStringLiteral("execute block as declare d integer; begin d = rdb$set_context('USER_TRANSACTION', "
                         "'TVN_SHIPMENTCLOSING', '41'); update PURCHASESHIPMENTS set SHIPMENTSTATUS = 'Closed' "
                         "where SHIPMENTNUMBER = 41; end"),
          QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (42, 'At sea')")});
    // Opened with -1 through its routine: modal, on the List page.
    QString page;
    QString caption;
    // Registered first, because the routine returns only once the modal screen is closed. That
    // also lets the lambda fill page and caption by reference; if another window came up, both
    // stay empty and the checks below fail.
    whenModal([&](QWidget *modal) {
        auto *s = qobject_cast<TfrmPurchaseShipProperties *>(modal);
        ASSERT_NE(s, nullptr);
        caption = s->windowTitle();
        page = s->pcMaster->currentWidget()->objectName();
        s->close();
    });
    core::CallOpenRoutine(QStringLiteral("ShowPurchaseShipProperties"), {qint64(-1)});
    EXPECT_EQ(caption, QStringLiteral("Purchase Shipment Properties"));
    EXPECT_EQ(page, QStringLiteral("tsList"));

    TfrmPurchaseShipProperties *f = openOn<TfrmPurchaseShipProperties>(QStringLiteral("41"));
    EXPECT_EQ(f->pcMaster->currentWidget()->objectName(), QStringLiteral("tsList"));
    // Only shipment 42 is listed at first; ticking the box adds the closed 41 and makes it two.
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    f->chbxListStatus->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
    // With closed shipments listed, the same code that left the screen on its list is now found
    // and brings up the Detail page.
    EXPECT_TRUE(f->positionOnCode(QStringLiteral("41")));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    f->close();
}

} // namespace
