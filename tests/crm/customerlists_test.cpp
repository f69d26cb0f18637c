// A customer's own lists as a user keeps them: the hazards at its premises
// (a code or a group, with the texts copied from it unless overridden, for
// the whole customer or one of its addresses), its reservations (each row
// changed and deleted on its own), its market codes, and the quantities
// recorded against it with the summaries the database keeps.
#include "crmtest.h"

#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "crm/customers/frmcustomerhazards.h"
#include "crm/customers/frmcustomermarketcodes.h"
#include "crm/customers/frmcustomerreservations.h"
#include "crm/customers/frmquantities.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using common::TfrmSubform;

// Gives the subform tests two customers and one hazard code and group, with helpers that work the
// entry grid in two ways: setCell writes through the model, while typeIntoCell and typeRefused go
// through the cell's editor and so show what a user meets while typing.
class CustomerListsTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Cafe"));
        // Only Harbour Marine gets an address, so Slipway is the one name the hazard grid can
        // accept for it.
        exec(QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME) values ('Harbour Marine', 'Slipway')"));
        // The code carries a description, a location and notes, while the group below has only a
        // description. The hazard test relies on that difference to show that changing from a code
        // to a group empties the other two texts.
        exec(QStringLiteral("insert into HAZARDMASTER (HAZARDCODE, HAZARDDESCRIPTION, HAZARDLOCATION, RISKLEVEL, "
                            "HAZARDNOTES) values ('SLIP', 'Wet floors', 'Wharf edge', 'High', 'Wear boots')"));
        exec(QStringLiteral("insert into HAZARDGROUPS (HAZARDGROUP, GROUPDESCRIPTION) values ('WHARF', 'Wharf work')"));
        refreshReads();
    }

    // Gives the same answer to each message until another answerer is set. The answer is captured
    // by value because the handler is called after this function has returned.
    static void answerAll(int answer)
    {
        ui::setMessageAnswerer([answer](const ui::MessageRequest &) { return answer; });
    }

    // The member as its routine makes it for the customer, shown and active
    // but not waited for.
    template <class Form>
    static Form *openOn(Form *f, const QString &customer)
    {
        // The customer is set before the screen is prepared, so that the form is prepared for that
        // customer. The form is returned to the test that created it, which deletes it at the end.
        f->setCode(customer);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    // Finds the column by its field name, so the tests do not depend on the order of the grid's
    // columns.
    static int column(const TfrmSubform *f, const QString &field) { return columnOf(f->DBEntryView, field); }
    // Passes the value to the model as an edit but opens no editor. It returns whether the model
    // accepted it, and lets queued events run so that work triggered by the change is done before
    // the caller looks.
    static bool setCell(TfrmSubform *f, int row, const QString &field, const QVariant &value)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        const bool written = m->setData(m->index(row, column(f, field)), value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }
    // Asks the model's flags for the given row, as the answer can differ from row to row and
    // change when a row is overridden or saved.
    static bool editable(const TfrmSubform *f, int row, const QString &field)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        return m->flags(m->index(row, column(f, field))) & Qt::ItemIsEditable;
    }
    // Reads the current row of the dataset, not a row of the grid, so the caller must be standing
    // on the row it means.
    static QString value(const TfrmSubform *f, const QString &field)
    {
        return f->qryMasterEntry_->fieldByName(field).asString();
    }
    static void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Types a value the cell refuses: its message, once the editor closed;
    // the cell is edited again until Escape leaves it.
    static QString typeRefused(TfrmSubform *f, int row, const QString &field, const QString &text)
    {
        // Cleared first so that the message returned at the end can only come from this attempt.
        ui::clearShownMessages();
        typeIntoCell(f->DBEntryView, row, column(f, field), text);
        // Leaves the event loop a moment to show the message and open the cell's editor again
        // before the test looks for it.
        QTest::qWait(20);
        const QModelIndex cell = f->DBEntryView->model()->index(row, column(f, field));
        // indexWidget returns the open editor of a cell, or null when there is none. It has to be
        // read before Escape closes that editor.
        const bool keptFocus = f->DBEntryView->indexWidget(cell) != nullptr;
        if (QWidget *again = f->DBEntryView->indexWidget(cell))
            QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // A lost editor adds a suffix to the text, so one comparison with the plain message checks
        // both the wording and that the cell stayed open.
        return lastMessageText() + (keptFocus ? QString() : QStringLiteral(" (focus lost)"));
    }
};

// Takes a single row through its whole life: added as a code, given an address and relieved of it,
// changed to a group, and finally overridden. Each stage builds on the values left by the one
// before, so the order of the steps matters.
TEST_F(CustomerListsTest, AHazardIsACodeOrAGroupWithItsTextsUnlessOverridden)
{
    auto *f = openOn(new crm::TfrmCustomerHazards, QStringLiteral("Harbour Marine"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Hazards"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    click(f->btnAdd);
    // The record number is used directly as the grid's row, and the same row is worked on until
    // the end of the test.
    const int row = f->qryMasterEntry_->recNo();
    EXPECT_EQ(value(f, QStringLiteral("CUSTOMER")), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(value(f, QStringLiteral("HAZARDSTYLE")), QStringLiteral("Code"));
    // These texts are copied from the code or group, so they are locked as long as the row is not
    // overridden.
    for (const char *copied : {"DESCRIPTION", "HAZARDLOCATION", "HAZARDNOTES"})
        EXPECT_FALSE(editable(f, row, QLatin1String(copied))) << copied;

    // An unknown code keeps the cell; one in another case is kept as stored.
    EXPECT_EQ(typeRefused(f, row, QStringLiteral("CODEORGROUP"), QStringLiteral("NOPE")),
              QStringLiteral("Sorry - This Code does not exist"));
    // Typed in small letters, the code is found and replaced by the stored spelling SLIP, and its
    // three texts arrive with it.
    typeIntoCell(f->DBEntryView, row, column(f, QStringLiteral("CODEORGROUP")), QStringLiteral("slip"));
    EXPECT_EQ(value(f, QStringLiteral("CODEORGROUP")), QStringLiteral("SLIP"));
    EXPECT_EQ(value(f, QStringLiteral("DESCRIPTION")), QStringLiteral("Wet floors"));
    EXPECT_EQ(value(f, QStringLiteral("HAZARDLOCATION")), QStringLiteral("Wharf edge"));
    EXPECT_EQ(value(f, QStringLiteral("HAZARDNOTES")), QStringLiteral("Wear boots"));

    // The address must be one of this customer's; emptied, the hazard is the
    // whole customer's.
    EXPECT_EQ(typeRefused(f, row, QStringLiteral("DELIVERYNAME"), QStringLiteral("Kitchen")),
              QStringLiteral("Sorry - This Address Name does not exist for this Customer"));
    typeIntoCell(f->DBEntryView, row, column(f, QStringLiteral("DELIVERYNAME")), QStringLiteral("slipway"));
    EXPECT_EQ(value(f, QStringLiteral("DELIVERYNAME")), QStringLiteral("Slipway"));
    click(f->btnSave);
    // Reads the saved row back in one string. In SQL a null in any part would make the whole
    // result null, so each of the three columns must have been stored.
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTION || '|' || HAZARDLOCATION || '|' || DELIVERYNAME "
                                       "from CUSTOMERHAZARDS where CODEORGROUP='SLIP'"))
                  .toString(),
              QStringLiteral("Wet floors|Wharf edge|Slipway"));
    ui::clearShownMessages();
    {
        // Emptying the cell is done by hand in its editor: select all, Backspace, Return. The
        // editor is reached through the cell's index, and the block keeps both names out of the
        // steps that follow.
        const QModelIndex at = f->DBEntryView->model()->index(row, column(f, QStringLiteral("DELIVERYNAME")));
        f->DBEntryView->setCurrentIndex(at);
        f->DBEntryView->edit(at);
        auto *editor = qobject_cast<QLineEdit *>(f->DBEntryView->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // An empty address is accepted silently, unlike the unknown Kitchen above, because it means
    // the whole customer.
    EXPECT_TRUE(lastMessageText().isEmpty()) << lastMessageText().toStdString();
    click(f->btnSave);
    // The coalesce lets the test accept either a null or an empty string as no address. One hazard
    // row exists, so no where clause is needed.
    EXPECT_TRUE(committed(QStringLiteral("select coalesce(DELIVERYNAME, '') from CUSTOMERHAZARDS")).toString().isEmpty());

    // A group: its description, no location or notes.
    ASSERT_TRUE(setCell(f, row, QStringLiteral("HAZARDSTYLE"), QStringLiteral("Group")));
    EXPECT_EQ(typeRefused(f, row, QStringLiteral("CODEORGROUP"), QStringLiteral("DOCK")),
              QStringLiteral("Sorry - This Group does not exist"));
    typeIntoCell(f->DBEntryView, row, column(f, QStringLiteral("CODEORGROUP")), QStringLiteral("wharf"));
    EXPECT_EQ(value(f, QStringLiteral("CODEORGROUP")), QStringLiteral("WHARF"));
    EXPECT_EQ(value(f, QStringLiteral("DESCRIPTION")), QStringLiteral("Wharf work"));
    // The location and notes copied from SLIP have to go, since the group has none; leaving them
    // would describe a hazard the row no longer names.
    EXPECT_TRUE(value(f, QStringLiteral("HAZARDLOCATION")).isEmpty());
    EXPECT_TRUE(value(f, QStringLiteral("HAZARDNOTES")).isEmpty());

    // Overridden, the texts are the user's.
    ASSERT_TRUE(setCell(f, row, QStringLiteral("OVERRIDEHAZARD"), 1));
    EXPECT_TRUE(editable(f, row, QStringLiteral("HAZARDLOCATION")));
    ASSERT_TRUE(setCell(f, row, QStringLiteral("HAZARDLOCATION"), QStringLiteral("Berth 4")));
    click(f->btnSave);
    EXPECT_EQ(committed(QStringLiteral("select HAZARDSTYLE || '|' || DESCRIPTION || '|' || HAZARDLOCATION "
                                       "from CUSTOMERHAZARDS where CUSTOMER='Harbour Marine'"))
                  .toString(),
              QStringLiteral("Group|Wharf work|Berth 4"));
    // The test made the form with new, so it also deletes it; the form must not be used after
    // this.
    delete f;
}

// Changes one of two rows and then deletes it, reading the whole table after each step, so that a
// statement touching more than the one row would show in the result.
TEST_F(CustomerListsTest, EachReservationIsChangedAndDeletedOnItsOwn)
{
    for (const char *location : {"A1", "B2"})
        exec(QStringLiteral("insert into CUSTOMERRESERVATIONS (CUSTOMER, WAREHOUSECODE, LOCATIONCODE) "
                            "values ('Harbour Marine', 'MAIN', :L)"),
             {{QStringLiteral("L"), QString::fromLatin1(location)}});
    // A row of another customer, which must be missing from the form's two records and still be
    // there after the change and the delete.
    exec(QStringLiteral("insert into CUSTOMERRESERVATIONS (CUSTOMER, WAREHOUSECODE, LOCATIONCODE) "
                        "values ('Quay Cafe', 'MAIN', 'Q1')"));
    refreshReads();
    auto *f = openOn(new crm::TfrmCustomerReservations, QStringLiteral("Harbour Marine"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Reservations"));
    ASSERT_EQ(f->qryMasterEntry_->recordCount(), 2);
    f->qryMasterEntry_->first();
    // Changes A1, the first row, to C3 while B2 beside it stays as it was.
    ASSERT_TRUE(setCell(f, 0, QStringLiteral("LOCATIONCODE"), QStringLiteral("C3")));
    click(f->btnSave);
    // The inner select sorts the codes before they are joined, so the expected text does not
    // depend on the order in which the rows are stored.
    EXPECT_EQ(committed(QStringLiteral("select list(LOCATIONCODE, ',') from (select LOCATIONCODE from "
                                       "CUSTOMERRESERVATIONS order by LOCATIONCODE)"))
                  .toString(),
              QStringLiteral("B2,C3,Q1"));
    // Set before the Delete button is clicked, so that its question gets a Yes.
    answerAll(ui::mrYes);
    // The first row is still the one changed to C3, even though C3 sorts after B2. Deleting it
    // leaves B2 and the other customer's Q1.
    f->qryMasterEntry_->first();
    click(f->btnDelete);
    EXPECT_EQ(committed(QStringLiteral("select list(LOCATIONCODE, ',') from (select LOCATIONCODE from "
                                       "CUSTOMERRESERVATIONS order by LOCATIONCODE)"))
                  .toString(),
              QStringLiteral("B2,Q1"));
    delete f;
}

TEST_F(CustomerListsTest, AMarketCodeRowBelongsToTheCustomerItWasAddedFor)
{
    // The code must exist before the form is opened, as the row added below uses it.
    exec(QStringLiteral("insert into MARKETCODES (MARKETCODE, MARKETDESCRIPTION) values ('MARINE', 'Marine trade')"));
    refreshReads();
    // A customer without rows: its Detail page, empty.
    auto *f = openOn(new crm::TfrmCustomerMarketCodes, QStringLiteral("Quay Cafe"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Market Codes"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 0);
    click(f->btnAdd);
    // Only the market code is filled in by the test. The customer read back from the database
    // therefore comes from the form, which was opened for Quay Cafe.
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("MARKETCODE"), QStringLiteral("MARINE")));
    click(f->btnSave);
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMER from CUSTOMERMARKETCS where MARKETCODE='MARINE'")).toString(),
              QStringLiteral("Quay Cafe"));
    delete f;
}

// Adds helpers that write summaries and quantities straight to the database, so a test can check
// the totals kept there without a screen taking part.
class QuantitiesTest : public CustomerListsTest {
protected:
    qint64 addSummary(const QString &customer, const QString &style)
    {
        // Takes the next number from the database's generator before inserting, which lets the
        // caller keep the key of the new summary. RDB$DATABASE is Firebird's one-row system table,
        // so the select yields exactly one number.
        const qint64 id = committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE")).toLongLong();
        // An empty style is stored as null and not as an empty string, which is how the test makes
        // a summary without a style. No total or date is set here, as those are what the tests
        // check.
        exec(QStringLiteral("insert into CUSTOMERQTYSUMMARIES (SYSUNIQUEID, CUSTOMER, DESCRIPTORCODE, AGGREGATESTYLE) "
                            "values (:ID, :C, 'COPIES', :S)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("C"), customer},
              {QStringLiteral("S"), style.isEmpty() ? QVariant() : QVariant(style)}});
        return id;
    }
    void addQuantity(qint64 summary, const QString &date, double value)
    {
        // The quantity is tied to its summary by HEADERSYSUNIQUEID, and the customer is fixed, so
        // the summary passed in should be one of Harbour Marine's. The total is not touched here;
        // the database updates it.
        exec(QStringLiteral("insert into CUSTOMERQUANTITIES (CUSTOMER, HEADERSYSUNIQUEID, DESCRIPTORCODE, "
                            "RECORDEDDATE, ENTEREDVALUE) values ('Harbour Marine', :H, 'COPIES', :D, :V)"),
             {{QStringLiteral("H"), summary}, {QStringLiteral("D"), date}, {QStringLiteral("V"), value}});
    }
    QString summary(qint64 id)
    {
        // Returns total and latest date as one text, such as "100|2026-03-20". The total is cast
        // to an integer so that its decimals do not matter, and a dash stands for a missing date,
        // since a null would blank out the whole text.
        return committed(QStringLiteral("select cast(AGGREGATEVALUE as integer) || '|' || "
                                        "coalesce(cast(cast(LASTRECORDEDDATE as date) as varchar(10)), '-') "
                                        "from CUSTOMERQTYSUMMARIES where SYSUNIQUEID=:ID"),
                         {{QStringLiteral("ID"), id}})
            .toString();
    }
};

// Works on the tables alone, with no form open, so whatever changes in a summary is the work of
// the database itself.
TEST_F(QuantitiesTest, TheSummaryKeepsTheLatestDateAndTheAggregateOfItsStyle)
{
    // The later entry is entered first: "Last Entry" goes by the date.
    const struct {
        const char *style;
        const char *expected;
    } cases[] = {{"Sum", "100|2026-03-20"},     {"Average", "50|2026-03-20"}, {"Maximum", "60|2026-03-20"},
                 {"Last Entry", "60|2026-03-20"}};
    // Each style gets its own summary with the same entries, 60 and 40. Sum gives 100, Average (60
    // + 40) / 2 = 50, and Maximum 60. Last Entry also gives 60, because that entry has the later
    // date although 40 was entered after it.
    for (const auto &c : cases) {
        const qint64 id = addSummary(QStringLiteral("Harbour Marine"), QLatin1String(c.style));
        addQuantity(id, QStringLiteral("2026-03-20"), 60);
        addQuantity(id, QStringLiteral("2026-03-05"), 40);
        EXPECT_EQ(summary(id), QLatin1String(c.expected)) << c.style;
    }
    // Deleting the latest entry goes back to the earlier one.
    const qint64 id = addSummary(QStringLiteral("Harbour Marine"), QStringLiteral("Last Entry"));
    // Here the entries go in by date, so the deletion removes both the latest date and the last
    // one entered; the value and the date must both fall back to 40 on 5 March.
    addQuantity(id, QStringLiteral("2026-03-05"), 40);
    addQuantity(id, QStringLiteral("2026-03-20"), 60);
    exec(QStringLiteral("delete from CUSTOMERQUANTITIES where HEADERSYSUNIQUEID=:H and ENTEREDVALUE=60"),
         {{QStringLiteral("H"), id}});
    EXPECT_EQ(summary(id), QStringLiteral("40|2026-03-05"));
    // A summary without a style counts nothing.
    const qint64 none = addSummary(QStringLiteral("Harbour Marine"), QString());
    addQuantity(none, QStringLiteral("2026-03-05"), 40);
    // Without a style the total stays 0, but the latest date is still kept.
    EXPECT_EQ(summary(none), QStringLiteral("0|2026-03-05"));
}

// Opens the same form for three kinds of owner, one after the other. The number passed to the
// constructor selects the kind: the window titles show 2 as customers, 1 as company assets and 4
// as sites.
TEST_F(QuantitiesTest, TheScreenShowsAKindsOwnersAndReachesQuantitiesOnlyThroughASummary)
{
    const qint64 id = addSummary(QStringLiteral("Harbour Marine"), QStringLiteral("Sum"));
    addQuantity(id, QStringLiteral("2026-03-05"), 40);
    exec(QStringLiteral("insert into COMPANYADDRESSES (SITENAME) values ('North')"));
    exec(QStringLiteral("insert into COMPANYADDRESSES (SITENAME) values ('South')"));
    // Added as inactive to show that the list of owners leaves it out: three customers exist, but
    // the form shows two.
    addCustomer(QStringLiteral("Old Pier"), QStringLiteral("InActive"));
    refreshReads();

    // Creates a form of the given kind and prepares it for the owner, in the same order as openOn.
    // It is separate because this form takes its kind in the constructor.
    auto open = [](int kind, const QString &owner) {
        auto *f = new crm::TfrmQuantities(kind);
        f->setCode(owner);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    };
    // Customers: the inactive one left out; on a customer with a summary,
    // its Statistics, then its Quantities with the record buttons.
    auto *f = open(2, QStringLiteral("Harbour Marine"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Quantities"));
    EXPECT_EQ(f->qryParent_->recordCount(), 2);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsStatistics);
    EXPECT_EQ(f->pcMaster->tabText(f->pcMaster->indexOf(f->tsStatistics)), QStringLiteral("Statistics"));
    // The record buttons belong to the Quantities page, so on Statistics Add is hidden; the same
    // button must appear after the page change below.
    EXPECT_FALSE(f->btnAdd->isVisible());
    f->pcMaster->setCurrentWidget(f->tsQuantities);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsQuantities);
    EXPECT_TRUE(f->btnAdd->isVisible());
    EXPECT_EQ(f->qryQuantities_->recordCount(), 1);
    click(f->btnAdd);
    // The new quantity takes its descriptor from the summary the page was reached through, so the
    // user does not enter it.
    EXPECT_EQ(f->qryQuantities_->fieldByName(QStringLiteral("DESCRIPTORCODE")).asString(), QStringLiteral("COPIES"));
    // Written to the dataset directly. The date is later than the existing entry of 5 March, so
    // the summary's date has to move along with its total.
    f->qryQuantities_->fieldByName(QStringLiteral("RECORDEDDATE")).setValue(QDate(2026, 3, 9));
    f->qryQuantities_->fieldByName(QStringLiteral("ENTEREDVALUE")).setValue(60);
    click(f->btnSave);
    // 40 and the new 60 make 100, and 9 March is now the latest date. This shows that a row saved
    // on the screen updates the summary like one inserted by SQL.
    EXPECT_EQ(summary(id), QStringLiteral("100|2026-03-09"));

    // An owner without summaries cannot reach Quantities.
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->positionOnCode(QStringLiteral("Quay Cafe")));
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 0);
    // The change of page is attempted and then undone by the form: with no summary to belong to, a
    // quantity would have no header, so Statistics stays in front.
    f->pcMaster->setCurrentWidget(f->tsQuantities);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsStatistics);
    f->close();
    // Carries out deletions posted by deleteLater now, so that a closed form waiting for one is
    // gone before the next is opened. The pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Company assets: a summary added on Statistics takes the descriptor's
    // style and aggregate, under the asset's name.
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) values ('Copier', 'Asset')"));
    // The descriptor supplies what the test does not enter for the new summary: its description,
    // the quantity style and the Maximum aggregate checked after saving.
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, MOBILITYQTYSTYLE, "
                        "MOBILITYQTYAGGREGATE) values ('COPIES', 'Copies made', 'Quantity', 'Maximum')"));
    refreshReads();
    auto *assets = open(1, QStringLiteral("Copier"));
    EXPECT_EQ(assets->windowTitle(), QStringLiteral("Company Asset Quantities"));
    ASSERT_EQ(assets->pcMaster->currentWidget(), assets->tsStatistics);
    // Add is run through its action here, because on the Statistics page the button is not shown.
    assets->MasterActions->find(QStringLiteral("acAdd"))->execute();
    QCoreApplication::processEvents();
    ASSERT_EQ(assets->qrySummaries_->state(), db::DataSetState::Insert);
    const int added = assets->qrySummaries_->recNo();
    // The descriptor can be chosen only while the summary is new. After the save the same cell
    // must be locked, as checked below.
    EXPECT_TRUE(editable(assets, added, QStringLiteral("DESCRIPTORCODE")));
    ASSERT_TRUE(setCell(assets, added, QStringLiteral("DESCRIPTORCODE"), QStringLiteral("COPIES")));
    assets->MasterActions->find(QStringLiteral("acSave"))->execute();
    QCoreApplication::processEvents();
    // The asset's name comes from the owner the form was opened for and the other three values
    // from the descriptor, although the test set only the code.
    EXPECT_EQ(committed(QStringLiteral("select ASSETNAME || '|' || DESCRIPTORDESCRIPTION || '|' || RECORDINGQTYSTYLE "
                                       "|| '|' || AGGREGATESTYLE from COMPANYASSETQTYSUMMARIES"))
                  .toString(),
              QStringLiteral("Copier|Copies made|Quantity|Maximum"));
    EXPECT_FALSE(editable(assets, added, QStringLiteral("DESCRIPTORCODE")));
    assets->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Sites: every site, no status box.
    auto *sites = open(4, QString());
    EXPECT_EQ(sites->windowTitle(), QStringLiteral("Site Quantities"));
    EXPECT_EQ(sites->qryParent_->recordCount(), 2);
    auto *status = sites->findChild<QCheckBox *>(QStringLiteral("chbxListStatus"));
    // Passes whether the box does not exist for sites or exists and is hidden, as either way the
    // user sees none.
    EXPECT_TRUE(!status || !status->isVisible());
    delete sites;
}

} // namespace
