// The records kept beside an assembly order: the capabilities its steps
// need (only open orders offered, Add on the list opening the current
// order first, steps the order's own) and its typed properties (a closed
// order only on the list, a value refused unless allowed, the rows saying
// they came from the order).
#include "../jobs/recordscreenstest.h"

#include "core/screenregistry.h"
#include "production/frmassemblycapabilities.h"
#include "production/frmassemblyproperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

namespace {

// Drives two Qt screens that hang records on an assembly order, and checks both what they show and
// what reaches the database. SetUp registers the screens and seeds three orders, two steps, one
// capability and one property with a list of values. Each test then opens a screen through its
// named open routine or by making the form, types into cells, saves, and reads the stored row back
// with committed. The expected counts and refusals rest on the seeded rows, so a change to a seed
// changes what the tests must expect.
class AssemblyRecordsTest : public recordstest::RecordScreensTest {
protected:
    // The base SetUp runs first because the rows are written through what it prepares, and the
    // screens are registered before any test calls their open routines by name. The seed has two
    // open orders around a closed one, AO71, and gives AO70 and AO72 one step each under different
    // names, so a step borrowed from the wrong order can be told apart. The values of Colour are
    // stored as one text with a line break between them, "Red" on the first line and "Blue" on the
    // second.
    void SetUp() override
    {
        RecordScreensTest::SetUp();
        production::RegisterAssemblyRecordScreens();
        rows({QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ITEMCODE, ITEMDESCRIPTION, ORDERSTATUS) values "
                             "('AO70', 'KIT', 'Winch kit', 'Open')"),
              QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ITEMCODE, ITEMDESCRIPTION, ORDERSTATUS) values "
                             "('AO71', 'KIT', 'Winch kit', 'Closed')"),
              QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ITEMCODE, ITEMDESCRIPTION, ORDERSTATUS) values "
                             "('AO72', 'BAG', 'Bolt bag', 'Open')"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION) values "
                             "('AO70', 'WELD', 10, 'Weld the frame')"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION) values "
                             "('AO72', 'BAG', 10, 'Bag')"),
              QStringLiteral("insert into CAPABILITYMASTER (CAPABILITYNAME, CAPABILITYDESCRIPTION) values "
                             "('WELDING CERT', 'Certified welder')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) values "
                             "('Colour', 'TEXT', 'Red' || ascii_char(13) || ascii_char(10) || 'Blue')")});
    }

    // Walks the application's top-level widgets and returns the first visible form of this class,
    // or null when none is showing. Visibility is tested as well as type because a closed form can
    // still be among the top-level widgets until it is deleted.
    static production::TfrmAssemblyCapabilities *shownCapabilities()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<production::TfrmAssemblyCapabilities *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
};

TEST_F(AssemblyRecordsTest, AStepsCapabilitiesAreKeptForAnOpenOrder)
{
    // A closed order is never listed, not even when asked for.
    core::CallOpenRoutine(QStringLiteral("ShowAssemblyCapabilities"), {QStringLiteral("AO71")});
    settle();
    production::TfrmAssemblyCapabilities *f = shownCapabilities();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Assembly Capabilities"));
    EXPECT_FALSE(onDetail(f));
    // Three orders are seeded and AO71 is closed, which leaves AO70 and AO72.
    EXPECT_EQ(f->qryParent_->recordCount(), 2);
    EXPECT_FALSE(f->qryParent_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("AO71")));

    // Add on the list: the current order's Detail page, then its new row.
    ASSERT_TRUE(f->qryParent_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("AO70")));
    // Lets work queued by the move to AO70 run before Add is clicked, since Add acts on the list's
    // current order.
    QCoreApplication::processEvents();
    click(f->btnAdd);
    ASSERT_TRUE(onDetail(f));
    // One click has to do both things: change to the Detail page and leave the entry rows in
    // insert state, ready for the cells typed below.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtItemCode"))->text(), QStringLiteral("KIT"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtItemDescription"))->text(), QStringLiteral("Winch kit"));
    // Another order's step is not this one's.
    EXPECT_FALSE(typeInto(f, QStringLiteral("STEPNAME"), QStringLiteral("BAG")).message.isEmpty());
    // BAG is a real step, but it is seeded under AO72, so its refusal shows that the check goes by
    // order and not merely by step name. WELD is AO70's own, and an empty message means it was
    // accepted.
    EXPECT_EQ(typeInto(f, QStringLiteral("STEPNAME"), QStringLiteral("WELD")).message, QString());
    // JUGGLING has no row in CAPABILITYMASTER, where the seed puts just WELDING CERT.
    EXPECT_FALSE(typeInto(f, QStringLiteral("CAPABILITYNAME"), QStringLiteral("JUGGLING")).message.isEmpty());
    EXPECT_EQ(typeInto(f, QStringLiteral("CAPABILITYNAME"), QStringLiteral("WELDING CERT")).message, QString());
    ASSERT_TRUE(setCell(f, QStringLiteral("CAPBILITYQUANTITY"), 2));
    EXPECT_EQ(save(f), QString());
    // The key parts and the quantity are joined into one text so that a single comparison covers
    // the row. The cast to integer makes the quantity read "2" whatever decimals the column keeps.
    EXPECT_EQ(committed(QStringLiteral("select ORDERNUMBER || '/' || STEPNAME || '/' || CAPABILITYNAME || '/' || "
                                       "cast(CAPBILITYQUANTITY as integer) from ASSYSTEPCAPABILITIES"))
                  .toString(),
              QStringLiteral("AO70/WELD/WELDING CERT/2"));

    // Opened again while open: brought forward as it is.
    core::CallOpenRoutine(QStringLiteral("ShowAssemblyCapabilities"), {QStringLiteral("AO72")});
    // The same pointer shows that no second form took its place, and the code still being AO70
    // shows that the request for AO72 did not move it.
    EXPECT_EQ(shownCapabilities(), f);
    EXPECT_EQ(f->currentCode(), QStringLiteral("AO70"));
    f->close();
}

TEST_F(AssemblyRecordsTest, AnOrdersPropertiesComeFromTheOrderAndAClosedOneStaysOnTheList)
{
    // Starts as true so that the check after the call also fails if the handler never reaches the
    // form.
    bool detail = true;
    // Set up before the open routine is called, because a modal screen holds its caller until it
    // closes. Closing the form inside the handler is what lets the call return.
    whenModal([&](QWidget *modal) {
        auto *f = qobject_cast<production::TfrmAssemblyProperties *>(modal);
        if (!f)
            return;
        settle();
        detail = onDetail(f);
        EXPECT_EQ(f->findChild<QCheckBox *>(QStringLiteral("chbxListStatus"))->text(),
                  QStringLiteral("Include Closed Status"));
        f->close();
    });
    core::CallOpenRoutine(QStringLiteral("ShowAssemblyProperties"), {QStringLiteral("AO71")});
    EXPECT_FALSE(detail);

    auto *f = openMade<production::TfrmAssemblyProperties>(QStringLiteral("AO70"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Assembly Properties"));
    click(f->btnAdd);
    // The name goes in first, since the value typed next is checked against the list belonging to
    // Colour.
    ASSERT_TRUE(setCell(f, QStringLiteral("PROPERTYNAME"), QStringLiteral("Colour")));
    const Typed green = typeInto(f, QStringLiteral("PROPERTYVALUE"), QStringLiteral("Green"));
    EXPECT_EQ(green.message, QStringLiteral("The property value you have entered is not one you have set"));
    EXPECT_TRUE(green.keptFocus);
    EXPECT_EQ(typeInto(f, QStringLiteral("PROPERTYVALUE"), QStringLiteral("Blue")).message, QString());
    EXPECT_EQ(save(f), QString());
    // The test never sets SOURCENAME, so "Assembly" in the stored row was filled in on the way to
    // the database.
    EXPECT_EQ(committed(QStringLiteral("select ORDERNUMBER || '/' || PROPERTYNAME || '/' || PROPERTYVALUE || '/' || "
                                       "SOURCENAME from ASSEMBLYHEADERPROPS"))
                  .toString(),
              QStringLiteral("AO70/Colour/Blue/Assembly"));
    f->close();
}

} // namespace
