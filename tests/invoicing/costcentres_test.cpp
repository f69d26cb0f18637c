// The cost centres screen as a user drives it: the refusals of a blank code
// and a blank description, the ledger description that follows its code at
// once, and an "InActive" centre that leaves the list until the status box
// is ticked.
#include "../items/itemstest.h"

#include "core/maindm.h"
#include "core/screenregistry.h"
#include "invoicing/accounting_link/frmaccountinglink.h"
#include "invoicing/frmcostcentres.h"
#include "platform/ui/actions.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using invoicing::TfrmCostCentres;

// Fixture that seeds two ledger codes and one cost centre, opens the screen through its main
// action and works it with keystrokes. Tests look at the screen's datasets for what the user has
// in hand, and at the table for what a save wrote.
class CostCentresTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        invoicing::RegisterAccountingLinkScreens();
        exec(QStringLiteral("insert into GENERALLEDGERCODES (LEDGERCODE, LEDGERDESCRIPTION) values ('4000', 'Sales')"));
        exec(QStringLiteral("insert into GENERALLEDGERCODES (LEDGERCODE, LEDGERDESCRIPTION) values ('5000', 'Cost of sales')"));
        exec(QStringLiteral("insert into COSTCENTREMASTER (COSTCENTRECODE, COSTCENTREDESCRIPTION) values ('OLD', 'Old one')"));
        exec(QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0"));
        // Comes after the inserts and before a test opens the screen. The check keeps a commit
        // from being asked of a transaction that is not running.
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        // Empties the message log, so the text a test reads back comes from its own actions and
        // not from the setup.
        ui::clearShownMessages();
    }

    TfrmCostCentres *open()
    {
        core::dmModule()->MainActions->find(QStringLiteral("acCostCentres"))->trigger();
        // Triggering the action hands back no window, so the screen is looked up by type among the
        // top-level widgets. Hidden instances are passed over, and null comes back when none is
        // showing.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmCostCentres *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    static void type(QLineEdit *edit, const QString &text, bool leave = false)
    {
        edit->setFocus();
        // Selecting the old text first makes the typing replace it, which lets a test type into
        // the same field twice.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (leave)
            QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    template <class T> static T *c(QWidget *f, const char *name)
    {
        T *w = f->findChild<T *>(QLatin1String(name));
        // A missing control is reported by name but does not stop the test, and null is returned
        // to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(CostCentresTest, ANewCentreIsCheckedAndTakesItsLedgerDescription)
{
    TfrmCostCentres *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cost Centres"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    auto *code = c<QLineEdit>(f, "edtCostCentreCode");
    EXPECT_TRUE(code->hasFocus());
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Cost Centre Code"));
    // With the code filled and the description still blank, the second save gets past the first
    // refusal and meets the next. The record stays in Insert with INC kept, and no row is written.
    type(code, QStringLiteral("INC"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Cost Centre Description is required"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(code->text(), QStringLiteral("INC"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from COSTCENTREMASTER where COSTCENTRECODE='INC'")).toInt(), 0);

    type(c<QLineEdit>(f, "edtDescription"), QStringLiteral("Income"));
    auto *ledger = c<QLineEdit>(f, "edtLedgerCode");
    type(ledger, QStringLiteral("4000"), true);
    EXPECT_EQ(c<QLineEdit>(f, "edtLedgerDescription")->text(), QStringLiteral("Sales"));
    // A second code over the first shows that the description is replaced, not merely filled while
    // blank.
    type(ledger, QStringLiteral("5000"), true);
    EXPECT_EQ(c<QLineEdit>(f, "edtLedgerDescription")->text(), QStringLiteral("Cost of sales"));
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // The status was not typed, so "Active" is a default. In SQL a null in a concatenation makes
    // the whole result null, so this one comparison also shows that the three columns are filled.
    EXPECT_EQ(committed(QStringLiteral("select COSTCENTRESTATUS || '|' || LEDGERCODE || '|' || LEDGERDESCRIPTION "
                                       "from COSTCENTREMASTER where COSTCENTRECODE='INC'"))
                  .toString(),
              QStringLiteral("Active|5000|Cost of sales"));
    EXPECT_FALSE(code->isEnabled());
    f->close();
}

TEST_F(CostCentresTest, AnInActiveCentreLeavesTheListUntilTheStatusBoxIsTicked)
{
    exec(QStringLiteral("update COSTCENTREMASTER set COSTCENTRESTATUS = 'InActive' where COSTCENTRECODE = 'OLD'"));
    exec(QStringLiteral("insert into COSTCENTREMASTER (COSTCENTRECODE, COSTCENTREDESCRIPTION) values ('NEW', 'New one')"));
    if (core::dmModule()->ReadTransaction->inTransaction())
        core::dmModule()->ReadTransaction->commitRetaining();
    TfrmCostCentres *f = open();
    ASSERT_TRUE(f);
    // Finding NEW in the same list shows that OLD is filtered out and that the list is not simply
    // empty.
    EXPECT_FALSE(f->qryMaster_->locate(QStringLiteral("COSTCENTRECODE"), QStringLiteral("OLD")));
    EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("COSTCENTRECODE"), QStringLiteral("NEW")));
    auto *status = c<QCheckBox>(f, "chbxListStatus");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), QStringLiteral("Include In-Active Status"));
    status->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("COSTCENTRECODE"), QStringLiteral("OLD")));
    f->close();
}

} // namespace
