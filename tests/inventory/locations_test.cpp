// "Locations" and "Location Properties" as a user drives them: codes built
// from aisle, rack and row, the checks of a new location in their order,
// locations that stock stands on, and a location's typed properties.
#include "../items/itemstest.h"

#include "core/screenregistry.h"
#include "documents/documentservices.h"
#include "inventory/frmlocationproperties.h"
#include "inventory/frmlocations.h"
#include "inventory/inventoryscreens.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

using inventory::TfrmLocations;

// Drives the location screens the way a user does and then reads the database back to see what was
// stored. SetUp seeds two warehouses, locations L1 and L3 in W1, a stock of 10 on L1, and one
// property with a value list and one without. A test gets its form from open(), enters text with
// type() or through the form's dataset, triggers an action, and lets settle() run the events that
// follow before it checks anything. The checks compare the form's state with what stored() reads,
// so a screen that only looks right still fails.
class LocationsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // open() reaches the form by the name of its routine and does not construct it, so the
        // screens are registered before any test body runs.
        inventory::RegisterInventoryScreens();
        // The item, warehouse and locations go in before the INVENTORY row that names them. Only
        // L1 gets stock; L3 is the empty location. Colour holds its two allowed values in one
        // column, one per line with CR LF between them, while Made has no list.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('A', 'Plain', 'EA', 'Active')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W1', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W2', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONDESCRIPTION) values ('W1', 'L1', 'First')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L3')",
                 "insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
                 "values ('A', 'W1', 'L1', 'EA', 10)",
                 "insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) "
                 "values ('Colour', 'TEXT', 'Red' || ascii_char(13) || ascii_char(10) || 'Blue')",
                 "insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Made', 'DATE')"})
            exec(QLatin1String(sql));
        testsupport::setUpDone("LocationsTest");
    }

    // Ten rounds of event processing with a wait of 10 ms each, so about 100 ms in all. Queued
    // signals and short timers started by an action get their turn here; a check made straight
    // after trigger() could still see the old state.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // The form is looked up among the top-level widgets after the call. The visibility test
    // matters when a test opens the screen twice: a first form that is closed but still exists
    // must not be handed back. With no visible form the result is nullptr, which callers have to
    // assert on.
    TfrmLocations *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowLocationsForm"), {});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmLocations *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }
    // Enters text by key events, so the edit reacts as it would to a user. Delete on the selected
    // text empties the edit even when the new text is empty and no further key follows. Tab then
    // moves the focus on, which makes a QLineEdit report that editing is finished. The ASSERT
    // leaves only this helper, so the calling test goes on after a missing edit.
    static void type(TfrmLocations *f, const char *name, const QString &text)
    {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_TRUE(edit) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }
    // Callers pass the statement without its leading "select", and a number comes back as text:
    // one matching row reads "1".
    QString stored(const QString &sql) const { return committed(QStringLiteral("select ") + sql).toString(); }
};

TEST_F(LocationsTest, CodesAreBuiltAndNewLocationsChecked)
{
    EXPECT_EQ(inventory::BuildLocationCode(QStringLiteral("A1"), QStringLiteral("R2"), QStringLiteral("3")),
              QStringLiteral("A1.R2.3"));
    // Empty parts keep their separators, so an aisle alone gives two trailing dots and the
    // position of each part stays readable.
    EXPECT_EQ(inventory::BuildLocationCode(QStringLiteral("A1"), {}, {}), QStringLiteral("A1.."));

    // ITEMRULES is set before each open() in this test, and the first form is closed before the
    // setting is turned round, so each half works on a form opened under its own setting.
    exec(QStringLiteral("update ITEMRULES set AUTOBUILDLOCATIONCODE = 1"));
    TfrmLocations *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Locations"));
    EXPECT_TRUE(f->autoBuildLocationCode());
    f->acAdd->trigger();
    settle();
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtLocationCode"))->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    for (const auto &[field, value] : {std::pair{"LOCATIONAISLE", "A1"}, std::pair{"LOCATIONRACK", "R2"},
                                       std::pair{"LOCATIONROW", "3"}})
        f->qryMasterEntry_->fieldByName(QLatin1String(field)).setValue(QLatin1String(value));
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("LOCATIONCODE")).asString(), QStringLiteral("A1.R2.3"));
    // The warehouse is a field of its own and no part of the built code, so it can be set after
    // the code has been checked.
    f->qryMasterEntry_->fieldByName(QStringLiteral("WAREHOUSECODE")).setValue(QStringLiteral("W1"));
    // Cleared just before the save, so the texts printed on a failure belong to this save.
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("count(*) from LOCATIONMASTER where LOCATIONCODE = 'A1.R2.3'")), QStringLiteral("1"))
        << messageTexts().join('|').toStdString();
    f->close();
    settle();

    // Typed codes, with building off: each refusal in its order, nothing
    // written, what was typed kept.
    exec(QStringLiteral("update ITEMRULES set AUTOBUILDLOCATIONCODE = 0"));
    f = open();
    ASSERT_TRUE(f);
    struct Case {
        const char *code;
        const char *warehouse;
        const char *message; // empty: stored
    };
    // L1 in W1 is seeded. The second case shows that the duplicate check ignores case, the last
    // that the same code is free in another warehouse. The stored case stands last because a
    // refused record stays open and is typed over by the case after it.
    const Case cases[] = {
        {"L1", "W1", "Sorry - Duplicates are not allowed"},
        {"l1", "W1", "Sorry - Duplicates are not allowed"},
        {"", "W1", "Please enter a Location Code"},
        {"L9", "", "Please select a Warehouse for this location"},
        {"L1", "W2", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.warehouse);
        // After a refusal the record is still being edited, so acAdd is triggered for the first
        // case and the later ones go on with the same unsaved record.
        if (!f->qryMasterEntry_->isEditing()) {
            f->acAdd->trigger();
            settle();
        }
        ASSERT_TRUE(f->findChild<QWidget *>(QStringLiteral("edtLocationCode"))->isEnabled());
        type(f, "edtLocationCode", QLatin1String(c.code));
        // An empty warehouse is passed as a null value and not as an empty string.
        f->qryMasterEntry_->fieldByName(QStringLiteral("WAREHOUSECODE"))
            .setValue(*c.warehouse ? QVariant(QLatin1String(c.warehouse)) : QVariant());
        const int before = stored(QStringLiteral("count(*) from LOCATIONMASTER")).toInt();
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
        const int after = stored(QStringLiteral("count(*) from LOCATIONMASTER")).toInt();
        if (*c.message) {
            EXPECT_TRUE(messageTexts().contains(QLatin1String(c.message))) << messageTexts().join('|').toStdString();
            EXPECT_EQ(after, before);
            EXPECT_TRUE(f->qryMasterEntry_->isEditing());
            // The code must read as typed: for the second case the field still holds "l1" and not
            // its upper-case form.
            EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("LOCATIONCODE")).asString(), QLatin1String(c.code));
        } else {
            EXPECT_EQ(after, before + 1) << messageTexts().join('|').toStdString();
        }
    }
    f->close();
}

// Stock stands on W1/L1: the location stays and keeps its code; an empty
// location goes.
TEST_F(LocationsTest, ALocationHoldingStockStays)
{
    // Runs a statement with no form open, so the refusal has to come from below the screens. The
    // result is the message text, or an empty string when the statement went through; an expected
    // QString() below therefore means "accepted".
    const auto refusal = [this](const QString &sql) {
        try {
            exec(sql);
        } catch (const db::DbError &e) {
            return db::composedMessage(e, db::errorEventKind(e)).trimmed();
        }
        return QString();
    };
    EXPECT_EQ(refusal(QStringLiteral("delete from LOCATIONMASTER where LOCATIONCODE = 'L1'")),
              QStringLiteral("This location holds stock and cannot be deleted"));
    EXPECT_EQ(refusal(QStringLiteral("update LOCATIONMASTER set LOCATIONCODE = 'L7' where LOCATIONCODE = 'L1'")),
              QStringLiteral("The code of a location holding stock cannot be changed"));
    // The same row takes a new description, so stock blocks a change of the code and not every
    // update.
    EXPECT_EQ(refusal(QStringLiteral("update LOCATIONMASTER set LOCATIONDESCRIPTION = 'Front' where LOCATIONCODE = 'L1'")),
              QString());
    EXPECT_EQ(refusal(QStringLiteral("delete from LOCATIONMASTER where LOCATIONCODE = 'L3'")), QString());
    EXPECT_EQ(stored(QStringLiteral("list(LOCATIONCODE || '/' || LOCATIONDESCRIPTION) from LOCATIONMASTER")),
              QStringLiteral("L1/Front"));
}

// The properties screen opens on the location's Detail page, or on the
// List page for a location that does not exist; values with a list are
// checked against it in any case and with blanks around.
TEST_F(LocationsTest, PropertiesOpenOnTheLocation)
{
    QString page;
    // Starts at a value no record count can have, so a handler that did not run shows up as a
    // failure.
    int rows = -1;
    // The handler is set before the call that opens the screen, and closes the form itself once it
    // has noted the page and the row count.
    whenModal([&](QWidget *w) {
        auto *f = qobject_cast<inventory::TfrmLocationProperties *>(w);
        ASSERT_TRUE(f);
        settle();
        page = f->pcMaster->currentWidget()->objectName();
        rows = f->qryParent_->recordCount();
        f->close();
    });
    // Neither W9 nor Q is seeded. The list then shows both seeded locations, L1 and L3, hence the
    // 2 rows.
    inventory::ShowLocationProperties(QStringLiteral("W9"), QStringLiteral("Q"));
    settle();
    EXPECT_EQ(page, QStringLiteral("tsList"));
    EXPECT_EQ(rows, 2);

    QString location;
    whenModal([&](QWidget *w) {
        auto *f = qobject_cast<inventory::TfrmLocationProperties *>(w);
        ASSERT_TRUE(f);
        settle();
        page = f->pcMaster->currentWidget()->objectName();
        location = f->qryParent_->fieldByName(QStringLiteral("WAREHOUSECODE")).asString() + QLatin1Char('/')
                   + f->qryParent_->fieldByName(QStringLiteral("LOCATIONCODE")).asString();
        // A property without a value is refused; with one it is stored
        // under the location's warehouse and code.
        f->acAdd->trigger();
        settle();
        // Made has no value list, so what is refused at the first save is the missing value alone.
        f->qryMasterEntry_->fieldByName(QStringLiteral("PROPERTYNAME")).setValue(QStringLiteral("Made"));
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("Please enter a Value"))) << messageTexts().join('|').toStdString();
        // The refused record is still open, so it is completed and saved again without a second
        // acAdd.
        f->qryMasterEntry_->fieldByName(QStringLiteral("PROPERTYVALUE")).setValue(QStringLiteral("2026-01-31"));
        f->acSave->trigger();
        settle();
        f->close();
    });
    inventory::ShowLocationProperties(QStringLiteral("W1"), QStringLiteral("L1"));
    settle();
    // page still holds "tsList" from the first opening, so this also fails if the second handler
    // did not run.
    EXPECT_NE(page, QStringLiteral("tsList"));
    EXPECT_EQ(location, QStringLiteral("W1/L1"));
    // The test set only the name and the value; W1 and L1 must have been filled in from the
    // location the screen was opened on.
    EXPECT_EQ(stored(QStringLiteral("WAREHOUSECODE || '/' || LOCATIONCODE || '/' || PROPERTYNAME || '/' || PROPERTYVALUE "
                                    "from LOCATIONPROPERTIES")),
              QStringLiteral("W1/L1/Made/2026-01-31"));

    EXPECT_TRUE(documents::HasAllowedPropertyValues(QStringLiteral("Colour")));
    EXPECT_FALSE(documents::HasAllowedPropertyValues(QStringLiteral("Made")));
    EXPECT_TRUE(documents::IsAllowedPropertyValue(QStringLiteral(" red "), QStringLiteral("Colour")));
    EXPECT_FALSE(documents::IsAllowedPropertyValue(QStringLiteral("Green"), QStringLiteral("Colour")));
}

} // namespace
