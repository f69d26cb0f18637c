// The sub-form family over a parent other than the item: a sub-form
// declared over the customers (CUSTOMERMASTER, rows keyed by CUSTOMER) that
// keeps each customer's assets, driven through its window as a user does.
#include "listscreen.h"

#include "common/frmsubform.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

using listtest::ListScreenTest;

// The names given here are the ones the test looks up later: edtContact is found by findChild,
// qryCustomerMaster_ is the parent query's object name, and frmCustomerAssets the form's. The
// order of both column lists matters too, since column 0 is read as the customer code in the list
// and as the asset name in the entry grid.
common::SubformDeclaration customerAssets()
{
    common::SubformDeclaration d;
    d.parent.table = QStringLiteral("CUSTOMERMASTER");
    d.parent.codeField = QStringLiteral("CUSTOMER");
    d.parent.listName = QStringLiteral("qryCustomerMaster_");
    d.parent.header = {{QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), QStringLiteral("edtCustomer"), 120},
                       {QStringLiteral("PRIMARYCONTACT"), QStringLiteral("Contact"), QStringLiteral("edtContact"), 200}};
    d.formName = QStringLiteral("frmCustomerAssets");
    d.caption = QStringLiteral("Customer Assets");
    d.storeName = QStringLiteral("CustomerAssets");
    d.modal = false;
    d.table = QStringLiteral("CUSTOMERASSETMASTER");
    d.columns = {common::SubformColumn(QStringLiteral("CUSTASSETNAME"), QStringLiteral("Asset"), 150),
                 common::SubformColumn(QStringLiteral("CUSTASSETDESCRIPTION"), QStringLiteral("Description"), 250)};
    d.requiredFields = {{QStringLiteral("CUSTASSETNAME"), QStringLiteral("Please enter an Asset")}};
    // Rows are compared on this field without regard to letter case, so "pump 1" collides with the
    // stored "Pump 1".
    d.duplicateKey = QStringLiteral("CUSTASSETNAME");
    return d;
}

class CustomerSubformTest : public ListScreenTest {
protected:
    // The customers go in out of code order (BETA, ACME, ZED), so a list reading ACME, BETA, ZED
    // proves sorting and not insertion order.
    void SetUp() override
    {
        ListScreenTest::SetUp();
        for (const char *c : {"BETA", "ACME", "ZED"})
            exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRIMARYCONTACT) values (:C, :P)"),
                 {{QStringLiteral("C"), QString::fromLatin1(c)}, {QStringLiteral("P"), QString::fromLatin1(c) + " contact"}});
        // One asset for ACME gives the duplicate check something to hit, while BETA stays empty
        // for the later switch of customer.
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER) values ('Pump 1', 'ACME')"));
    }
    // Gives an empty string when nothing was shown. Messages accumulate, so a step that shows none
    // leaves the text of an earlier one here.
    static QString lastMessage()
    {
        const auto shown = ui::shownMessages();
        return shown.isEmpty() ? QString() : shown.last().text;
    }
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QStringList column(ui::TGridDBTableView *view, int c)
    {
        QStringList out;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            out << view->model()->index(row, c).data().toString();
        return out;
    }
    // Writes through the grid's model on the query's current record, so the caller must have added
    // or selected the row first. The ASSERT leaves just this helper; the calling test goes on
    // after a failure.
    static void setCell(common::TfrmSubform *f, const QString &field, const QString &value)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        const int c = int(f->DBEntryView->columns().indexOf(f->DBEntryView->columnByFieldName(field)));
        ASSERT_TRUE(m->setData(m->index(f->qryMasterEntry_->recNo(), c), value, Qt::EditRole));
    }
    // Counts stored rows instead of grid rows. The code is placed straight into the SQL text, so
    // it must not contain a quote.
    int assets(const QString &customer) const
    {
        return committed(QStringLiteral("select count(*) from CUSTOMERASSETMASTER where CUSTOMER='%1'").arg(customer))
            .toInt();
    }
};

TEST_F(CustomerSubformTest, ListsTheCustomersAndKeepsEachOnesRows)
{
    // A QPointer turns null when the form is deleted, which lets the last checks run whether
    // closing deletes the window or hides it.
    QPointer<common::TfrmSubform> instance;
    common::ShowSubform(instance, customerAssets(), QStringLiteral("ACME"));
    common::TfrmSubform *f = instance;
    ASSERT_TRUE(f);
    ASSERT_TRUE(activate(f));

    // Opened on the code: the customer's Detail page, the customer
    // read-only above its rows; the list holds the customers in code order.
    EXPECT_EQ(f->objectName(), QStringLiteral("frmCustomerAssets"));
    EXPECT_EQ(f->qryParent_->objectName(), QStringLiteral("qryCustomerMaster_"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(column(f->DBView, 0), (QStringList{"ACME", "BETA", "ZED"}));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtContact"))->text(), QStringLiteral("ACME contact"));
    EXPECT_EQ(column(f->DBEntryView, 0), QStringList{"Pump 1"});

    // A new row takes the customer's code; blank and repeated (in another
    // letter case) names are refused with their messages.
    click(f->btnAdd);
    // The refused save leaves the new row pending, so the setCell calls below keep editing that
    // same row without another click on Add.
    click(f->btnSave);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter an Asset"));
    setCell(f, QStringLiteral("CUSTASSETNAME"), QStringLiteral("pump 1"));
    click(f->btnSave);
    EXPECT_EQ(lastMessage(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    setCell(f, QStringLiteral("CUSTASSETNAME"), QStringLiteral("Pump 2"));
    click(f->btnSave);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    // Pump 1 from the set-up plus Pump 2; neither refused attempt reached the table.
    EXPECT_EQ(assets(QStringLiteral("ACME")), 2);

    // Another customer: its own rows (none yet), and a row added there is
    // its own.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->positionOnCode(QStringLiteral("BETA")));
    EXPECT_EQ(f->currentCode(), QStringLiteral("BETA"));
    EXPECT_TRUE(column(f->DBEntryView, 0).isEmpty());
    click(f->btnAdd);
    setCell(f, QStringLiteral("CUSTASSETNAME"), QStringLiteral("Crane"));
    click(f->btnSave);
    // The test typed no customer for this row, so BETA can have come from the parent record alone.
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMER from CUSTOMERASSETMASTER where CUSTASSETNAME='Crane'")).toString(),
              QStringLiteral("BETA"));
    EXPECT_EQ(assets(QStringLiteral("ACME")), 2);

    // A pending row on close: the question, and No drops it.
    click(f->btnAdd);
    setCell(f, QStringLiteral("CUSTASSETNAME"), QStringLiteral("Hoist"));
    // The answer must be in place before the click, because the question comes up while the close
    // is being handled.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrNo; });
    click(f->btnClose);
    EXPECT_EQ(lastMessage(), QStringLiteral("Do you wish to save pending changes?"));
    EXPECT_FALSE(instance && instance->isVisible());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERASSETMASTER where CUSTASSETNAME='Hoist'")).toInt(), 0);
}

} // namespace
