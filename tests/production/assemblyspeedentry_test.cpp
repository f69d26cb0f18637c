// Speed entry on the assembly order's Lines page: with it on, a new line
// starts in the first editor of the order, Enter walks the order, and Enter
// in the last editor posts the line and starts the next one. The touch pad
// beside the lines adds and changes lines as its controls say.
#include "../documents/documentstest.h"

#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "documents/pickers.h"
#include "production/assemblylineentry.h"
#include "production/frmassemblyorders.h"
#include "production/productionservices.h"
#include "platform/ui/touchpad.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using production::TfrmAssemblyOrders;

class AssemblySpeedEntryTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterProductionScreens();
        production::assemblyOrderState() = {};
        rows({QStringLiteral("update ASSEMBLYRULES set ALLOWPRINTINGFORPLANNED=0, DEFAULTORDERLINETYPE='Item', "
                             "SPEEDENTRY=1, SPEEDENTRYORDERAO='Code=edtCode' || ascii_char(13) || ascii_char(10) || "
                             "'Order Qty=edtLineOrderQty'"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('WIDGET', 'Widget', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8', 'Bolt M8', 'EA')"),
              QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, "
                             "ORDERQTY, ORDERDATE) values ('AO501', 'Open', 'WIDGET', 'Widget', 'EA', 10, current_date)")});
        refreshReads();
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmAssemblyOrders *>(w)) {
                ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
                w->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        production::assemblyOrderState() = {};
        DocumentsTest::TearDown();
    }

    TfrmAssemblyOrders *linesOf501()
    {
        production::ShowAssemblyOrder(QStringLiteral("AO501"));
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
        return f;
    }

    QString storedLines() const
    {
        return committed(QStringLiteral("select list(LINECODE || 'x' || cast(ORDERQTY as integer), ' ') from "
                                        "(select * from ASSEMBLYLINES where ORDERNUMBER = 'AO501' order by LINENUMBER)"))
            .toString();
    }
};

TEST_F(AssemblySpeedEntryTest, EnterWalksTheOrderAndTheLastEditorStartsTheNextLine)
{
    TfrmAssemblyOrders *f = linesOf501();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    QWidget *code = f->findChild<QWidget *>(QStringLiteral("edtCode"));
    QWidget *qty = f->findChild<QWidget *>(QStringLiteral("edtLineOrderQty"));
    ASSERT_TRUE(code && qty);
    EXPECT_EQ(QApplication::focusWidget(), code);

    typeAndEnter(code, QStringLiteral("BOLT-M8"));
    EXPECT_EQ(QApplication::focusWidget(), qty);
    EXPECT_EQ(l.state(), db::DataSetState::Insert);

    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT-M8"));
    QStringList told;
    ui::setMessageAnswerer([&told](const ui::MessageRequest &r) {
        told << r.text;
        return ui::modalResultOf(r.defaultButton);
    });
    typeAndEnter(qty, QStringLiteral("3"));
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
    // The next line is begun, in the order's first editor.
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_TRUE(l.fieldByName(QStringLiteral("LINECODE")).asString().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), code);
    l.cancel();

    // Without speed entry Enter moves nothing and adds no line.
    production::assemblyOrderState().SpeedEntry = false;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    code->setFocus();
    settle();
    QTest::keyClick(code, Qt::Key_Return);
    settle();
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), code);
    l.cancel();
}

// The line finished by Enter in the last editor is stored before the next
// line begins.
TEST_F(AssemblySpeedEntryTest, TheLineFinishedByEnterIsStored)
{
    TfrmAssemblyOrders *f = linesOf501();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    typeAndEnter(f->findChild<QWidget *>(QStringLiteral("edtCode")), QStringLiteral("BOLT-M8"));
    typeAndEnter(f->findChild<QWidget *>(QStringLiteral("edtLineOrderQty")), QStringLiteral("3"));
    EXPECT_EQ(storedLines(), QStringLiteral("BOLT-M8x3"));
    EXPECT_EQ(l.recordCount(), 2);
    l.cancel();
}

// Every line editor ticked: the whole order, names and all, is stored in
// the rules and used from then on.
TEST_F(AssemblySpeedEntryTest, TheLongestChosenOrderIsStored)
{
    TfrmAssemblyOrders *f = linesOf501();
    ASSERT_TRUE(f);
    ui::TAction *order = f->MasterActions->find(QStringLiteral("acSetSpeedEntryOrder"));
    ASSERT_TRUE(order);
    int offered = 0;
    whenModal([&offered](QWidget *modal) {
        auto *sort = qobject_cast<documents::TfrmDragSort *>(modal);
        ASSERT_TRUE(sort);
        offered = sort->lstOrder->count();
        for (int i = 0; i < sort->lstOrder->count(); ++i)
            sort->lstOrder->item(i)->setCheckState(Qt::Checked);
        sort->btnOK->click();
    });
    order->execute();
    settle();
    EXPECT_EQ(offered, 11);
    const QString stored = db::variantText(committed(QStringLiteral("select SPEEDENTRYORDERAO from ASSEMBLYRULES")));
    const QStringList entries = stored.split(QStringLiteral("\r\n"));
    EXPECT_EQ(entries.size(), 11) << stored.toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Position Reference=edtPositionReference"))) << stored.toStdString();
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select SPEEDENTRYORDER from ASSEMBLYRULES"))), stored);
    EXPECT_EQ(production::assemblyOrderState().SpeedEntryOrder, stored);
}

// A click at a control's centre: "INSERTLINEANDSAVE" adds the line it
// describes and stores it, "UPDATELINEANDSAVE" changes the current line and
// stores it; no other line is added.
TEST_F(AssemblySpeedEntryTest, ATouchPadClickAddsOrUpdatesTheLineAsTheControlSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("assembly.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "tarvane-touchpad", "version": 1, "width": 240000, "height": 400000, "controls": [
        {"id": "bolts", "x": 10000, "y": 10000, "width": 200000, "height": 40000, "text": "3 bolts",
         "data": [{"name": "Action", "value": "INSERTLINEANDSAVE"}, {"name": "LINECODE", "value": "BOLT-M8"},
                  {"name": "ORDERQTY", "value": "3"}]},
        {"id": "six", "x": 10000, "y": 60000, "width": 200000, "height": 40000, "text": "Make it 6",
         "data": [{"name": "Action", "value": "UpdateLineAndSave"}, {"name": "ORDERQTY", "value": "6"}]}]})");
    file.close();
    exec(QStringLiteral("update ASSEMBLYRULES set SPEEDENTRY = 0, TOUCHPADFILENAME = :F"),
         {{QStringLiteral("F"), path}});
    refreshReads();
    TfrmAssemblyOrders *f = linesOf501();
    ASSERT_TRUE(f);
    auto *pad = f->findChild<ui::TTouchPad *>(QStringLiteral("Flex"));
    ASSERT_TRUE(pad && pad->isVisible());
    db::SqlDataSet &l = *f->qryDetailLines_;
    const auto click = [pad](const char *Id) {
        QTest::mouseClick(pad->viewport(), Qt::LeftButton, {}, pad->viewCentreOf(QLatin1String(Id)));
        settle();
    };
    click("bolts");
    EXPECT_FALSE(l.isEditing());
    EXPECT_EQ(storedLines(), QStringLiteral("BOLT-M8x3"));
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select LINEDESCRIPTION from ASSEMBLYLINES where "
                                                       "ORDERNUMBER = 'AO501'"))),
              QStringLiteral("Bolt M8"));
    click("six");
    EXPECT_FALSE(l.isEditing());
    EXPECT_EQ(storedLines(), QStringLiteral("BOLT-M8x6"));
    EXPECT_EQ(l.recordCount(), 1);
}

} // namespace
