// The sales mapping matrix as a user drives it: the order type and order
// category that only some order classes take, an item code typed in
// another letter case stored as the item master spells it, an unknown one
// refused; and the labour matrix's columns.
#include "../items/itemstest.h"

#include "core/maindm.h"
#include "core/messagedialog.h"
#include "invoicing/accounting_link/frmaccountinglink.h"
#include "invoicing/frmlabourmatrix.h"
#include "invoicing/frmsalesmapping.h"
#include "platform/ui/actions.h"

namespace {

using invoicing::TfrmSalesMapping;

// Both tests start from the same state: the accounting link screens registered, one item stored
// and the message list empty. Each opens its screen through open(), as a menu choice would, and
// looks at the grid from there.
class MappingMatrixTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        invoicing::RegisterAccountingLinkScreens();
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE) values ('WDG')"));
        exec(QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0"));
        // The read transaction is committed only if one is running, and before any screen opens.
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        // Dropped so that lastMessageText() later speaks of the test's own steps and not of the
        // set-up.
        ui::clearShownMessages();
    }

    // Triggers the main action by its name, which must be registered because the result of find is
    // used at once, then searches the top level windows for a visible one of the Screen class.
    // Without one it gives nullptr, so callers assert on the result before using it.
    template <class Screen> Screen *open(const char *action)
    {
        core::dmModule()->MainActions->find(QLatin1String(action))->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Screen *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // The style is asked for one row at a time, because the same column can be open in one record
    // and locked in another.
    static bool locked(ui::TGridDBTableView *view, const char *field, int row)
    {
        ui::TGridColumn::CellStyle style;
        view->columnByFieldName(QLatin1String(field))->cellStyle(row, style);
        return style.readOnly;
    }
};

TEST_F(MappingMatrixTest, OrderClassRulesAndTypedCodes)
{
    auto *f = open<TfrmSalesMapping>("acSalesMappingMatrix");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sales Mapping Matrix"));
    f->qryMaster_->append();
    f->qryMaster_->fieldByName(QStringLiteral("ORDERCLASS")).setValue(QStringLiteral("Direct Invoice"));
    // Taken while the record is still unposted; the same row number serves the typing after the
    // post.
    const int row = f->qryMaster_->recNo();
    EXPECT_TRUE(locked(f->DBView, "ORDERTYPE", row));
    EXPECT_TRUE(locked(f->DBView, "ORDERCATEGORY", row));
    // The same unposted record changes class, so the locks must follow the current field value:
    // "Direct Invoice" closes both cells, "Job Orders" opens both.
    f->qryMaster_->fieldByName(QStringLiteral("ORDERCLASS")).setValue(QStringLiteral("Job Orders"));
    EXPECT_FALSE(locked(f->DBView, "ORDERTYPE", row));
    EXPECT_FALSE(locked(f->DBView, "ORDERCATEGORY", row));
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("ORDERTYPE"))->tag(), 1049);
    f->qryMaster_->fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
    f->qryMaster_->fieldByName(QStringLiteral("INCOMECOSTCENTRECODE")).setValue(QStringLiteral("INC"));
    f->qryMaster_->post();

    const int code = columnOf(f->DBView, QStringLiteral("LINECODE"));
    typeIntoCell(f->DBView, row, code, QStringLiteral("wdg"));
    // The typing may leave the record in edit, so it is posted only then. The select that follows
    // checks the stored row rather than the screen's buffer.
    if (f->qryMaster_->isEditing())
        f->qryMaster_->post();
    EXPECT_EQ(committed(QStringLiteral("select LINECODE from COSTCENTRESALESMATRIX")).toString(), QStringLiteral("WDG"));

    typeIntoCell(f->DBView, row, code, QStringLiteral("NOPE"));
    // The refusal must leave two different values: the record in edit still holds "NOPE" for the
    // user to mend, while the table keeps "WDG".
    if (f->qryMaster_->isEditing())
        QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Item Code does not exist"));
    EXPECT_TRUE(f->qryMaster_->isEditing());
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("NOPE"));
    EXPECT_EQ(committed(QStringLiteral("select LINECODE from COSTCENTRESALESMATRIX")).toString(), QStringLiteral("WDG"));
    // Drops the refused edit, so the screen closes without a pending record.
    f->qryMaster_->cancel();
    f->close();
}

TEST_F(MappingMatrixTest, LabourMatrixColumns)
{
    auto *f = open<invoicing::TfrmLabourMatrix>("acLabourMappingMatrix");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Labour Mapping Matrix"));
    QStringList captions;
    // Collected in column order, so the comparison fixes the wording, the order and the number of
    // the ten columns at once.
    for (ui::TGridColumn *c : f->DBView->columns())
        captions << c->caption();
    EXPECT_EQ(captions, (QStringList{"Site Name", "Category", "Labour Code Department", "Employee Department",
                                     "Labour Code", "Job Type", "Employee", "Direct Labour Cost Centre",
                                     "Fixed OH Cost Centre", "Variable OH Cost Centre"}));
    f->close();
}

} // namespace
