// "Operations Centre": how it opens, the list of one customer refreshed,
// the navigation history as a stack, the company and activity id boxes'
// checks, the quick search, the modes and the area types' status choice.
#include "crmtest.h"

#include "core/coresettings.h"
#include "crm/centre/activitykpis.h"
#include "crm/centre/frmactivitycentre.h"
#include "crm/crmsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/popuppanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <tuple>

namespace {

using crm::TfrmActivityCentre;

// Fixture for the screen's tests: SetUp writes the company rows and rules they share, and the
// helpers drive the real widgets with keys and clicks, then read back the list, its parameters and
// the history table. The widget helpers are static and need just the form; those that write or
// count rows go through the CrmTest base.
class ActivityCentreTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // As the log-in does: the audit columns learn who works here.
        db::selectValue(*core::dmModule()->IBDatabase,
                        QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'TVN_USERNAME', 'ADMIN') "
                                       "from RDB$DATABASE"),
                        {}, core::dmModule()->ReadTransaction);
        // The operator and the default company type live in settings objects that outlast one
        // test, so their values are kept here and put back in TearDown. Otherwise a test that sets
        // "OR" or "Supplier" would change how the next one runs.
        m_operator = core::coreSettings().MultiValueSearchOperator;
        m_defaultType = crm::crmSettings().DefaultOCCompanyType;
        // With no default set the screen opens on "Customer", which openOn() relies on when it
        // types a customer's name without choosing a type.
        crm::crmSettings().DefaultOCCompanyType.clear();
        // The list's window: an invoice 20 days old falls inside it, one of 200 days outside.
        exec(QStringLiteral("update OPCENTRERULES set ACTIVITYDAYSBACK = 90"));
        // Two customers, so that a list of one can be shown to leave out the rows of the other.
        for (const char *c : {"Harbour Marine", "Quay Cafe"})
            addCustomer(QLatin1String(c));
        // Shares its first word with a customer but is a supplier only, so a name looked up under
        // the wrong company type has to fail.
        exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERSTATUS) values ('Harbour Fasteners', "
                            "'Active')"));
        refreshReads();
    }

    // GoogleTest runs this even when an ASSERT ended the test early, so the settings are restored
    // after a failure too.
    void TearDown() override
    {
        core::coreSettings().MultiValueSearchOperator = m_operator;
        crm::crmSettings().DefaultOCCompanyType = m_defaultType;
        CrmTest::TearDown();
    }

    // DaysAgo counts back from today: 0 is today and a larger number is older, which fixes the
    // invoice's place in the list. Description goes into DIRECTPURCHASEREF and is what the quick
    // search test finds its rows by.
    void addInvoice(const QString &Number, const QString &Customer, int DaysAgo,
                    const QString &Description = QStringLiteral("Direct"))
    {
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICEDATE, INVOICEORCREDIT, "
                            "INVOICESTATUS, DIRECTPURCHASEREF) values (:N, :C, :D, 'Invoice', 'Printed', :T)"),
             {{QStringLiteral("N"), Number},
              {QStringLiteral("C"), Customer},
              {QStringLiteral("D"), QDate::currentDate().addDays(-DaysAgo)},
              {QStringLiteral("T"), Description}});
        refreshReads();
    }

    // A history row written by User (as that user's session would).
    void addHistoryRow(const QString &User, const QString &Company)
    {
        // The name has to be set before the insert in the same block, because the row's
        // SYSUSERCREATED, by which historyRows() counts, is taken from it. In Firebird a
        // USER_SESSION variable lasts as long as the connection, so it stays set after the block.
        exec(QStringLiteral("execute block (U varchar(50) = :U, C varchar(100) = :C) as begin "
                            "rdb$set_context('USER_SESSION', 'TVN_USERNAME', :U); "
                            "insert into OPCENTREHISTORY (COMPANYTYPE, COMPANYNAME, ACTIVITYMODE) "
                            "values ('Customer', :C, 'Activity'); end"),
             {{QStringLiteral("U"), User}, {QStringLiteral("C"), Company}});
    }

    // Runs the event loop for at least 30 ms in six rounds, so that work queued by one handler,
    // and short timers it starts, get their turn before the test looks at the result. Each helper
    // that acts on the screen ends with it.
    static void settle()
    {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    // Opens the screen by the same call as the program and then looks for it among the top-level
    // windows, since that call's result is not used. Closed forms that still exist are skipped by
    // the visibility check. Returns nullptr if none is shown, so callers assert on it first.
    static TfrmActivityCentre *open()
    {
        crm::ShowActivityCentre();
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmActivityCentre *>(w); f && f->isVisible()) {
                // Qt gives keyboard focus to a widget only while its window is active, and the
                // helpers that type call setFocus().
                activate(f);
                return f;
            }
        return nullptr;
    }

    // The centre open and refreshed on a customer, as the user gets there.
    static TfrmActivityCentre *openOn(const QString &Customer)
    {
        TfrmActivityCentre *f = open();
        // The failure is handed to the caller, because GoogleTest's ASSERT macros cannot be used
        // in a function that returns a value.
        if (!f)
            return nullptr;
        // Company type and mode stay as the screen opened them, so this suits customers in mode
        // "Activity" and no other selection.
        typeInto(f->edtCompanyName, Customer);
        refresh(f);
        return f;
    }

    // Types into a box and leaves it with Enter, as the user does.
    static void typeInto(QLineEdit *Box, const QString &Text)
    {
        Box->setFocus();
        // The old text is selected and deleted first, so the new text replaces it. With an empty
        // Text no further key is typed and Enter confirms an empty box, which the quick search
        // test uses to list every row.
        Box->selectAll();
        QTest::keyClick(Box, Qt::Key_Delete);
        // Key events rather than setText(): a QLineEdit emits textEdited for typing but not for
        // text set by code, and Enter below ends the edit as it does for the user.
        QTest::keyClicks(Box, Text);
        QTest::keyClick(Box, Qt::Key_Return);
        settle();
    }

    static void choose(QComboBox *Box, const QString &Text)
    {
        // findText() matches the whole entry with its case and gives -1 when it is missing. The
        // assertion then leaves this helper only; the calling test is marked failed but runs on.
        const int at = Box->findText(Text);
        ASSERT_GE(at, 0) << Text.toStdString();
        // Qt emits currentIndexChanged only when the index differs, so choosing the entry already
        // shown sets off no handler and clears nothing.
        Box->setCurrentIndex(at);
        settle();
    }

    static void refresh(TfrmActivityCentre *f)
    {
        // F5 goes to the list view, so the test covers the shortcut as well as the reading.
        // Whether a list opens still depends on the company in the box.
        QTest::keyClick(f->DBViewActivityList, Qt::Key_F5);
        settle();
    }

    // The ids in the order of the list, so comparing the result checks both the rows and their
    // sorting.
    static QStringList listed(TfrmActivityCentre *f)
    {
        QStringList ids;
        db::SqlDataSet *rows = f->qryActivityList_;
        // A closed list gives the same empty result as an open one without rows. Tests that need
        // to tell them apart ask isActive() as well.
        if (!rows->isActive())
            return ids;
        // Comes before recordCount(), so that the loop covers the whole list and not just a part
        // read so far.
        rows->fetchAll();
        for (int r = 0; r < rows->recordCount(); ++r)
            ids << rows->valueAt(r, QStringLiteral("ACTIVITYID")).toString();
        return ids;
    }

    // Counts one user's rows only. The tests use it to see a refresh add a row and Back remove
    // one.
    int historyRows(const QString &User) const
    {
        return count(QStringLiteral("select count(*) from OPCENTREHISTORY where SYSUSERCREATED = :U"),
                     {{QStringLiteral("U"), User}});
    }

    QString m_operator, m_defaultType;
};

// Opening empties the history of the user who works here and leaves that of others: of the two
// rows written first, ADMIN's is gone afterwards and OTHER's remains.
TEST_F(ActivityCentreTest, OpensWithTheDatesOfTheRulesAnEmptyListAndANewHistory)
{
    addHistoryRow(QStringLiteral("ADMIN"), QStringLiteral("Old selection"));
    addHistoryRow(QStringLiteral("OTHER"), QStringLiteral("Their selection"));
    // Proves that there was a row to delete; without it the count of 0 after opening would show
    // nothing.
    ASSERT_EQ(historyRows(QStringLiteral("ADMIN")), 1);

    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QStringLiteral("frmActivityCentre"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Operations Centre"));
    EXPECT_EQ(f->dateFrom(), QDate::currentDate().addDays(-90));
    EXPECT_EQ(f->dateTo(), QDate::currentDate());
    EXPECT_EQ(f->cbxCompanyType->currentText(), QStringLiteral("Customer"));
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Activity"));
    // The button held down means that the list does not yet match the selection. It comes up again
    // once a refresh has read the rows.
    EXPECT_TRUE(f->btnRefresh->isChecked());
    EXPECT_FALSE(f->qryActivityList_->isActive());
    EXPECT_FALSE(f->btnBack->isEnabled());
    EXPECT_EQ(historyRows(QStringLiteral("ADMIN")), 0);
    EXPECT_EQ(historyRows(QStringLiteral("OTHER")), 1);
    // The types of the company type, after "All".
    QStringList offered;
    // The order is checked too. "POS Sale" stands before "Payment" because the sort goes by
    // character code, where a capital O comes before a small a.
    for (int i = 0; i < f->cbxActivityType->count(); ++i)
        offered << f->cbxActivityType->itemText(i);
    EXPECT_EQ(offered, (QStringList{"All", "Call Ticket", "Delivery", "Deposit", "Document", "Email", "History Note",
                                    "Invoice", "Job Order", "POS Sale", "Payment", "Recurring Invoice", "Sales Order"}));
    // In mode "Activity" neither the type nor the id is asked for.
    EXPECT_TRUE(f->cbxActivityType->isHidden());
    // isHidden() reports whether the widget itself was hidden, whereas isVisible() would also be
    // false because of a hidden parent.
    EXPECT_TRUE(f->edtActivityID->isHidden());

    // Opened again: the same screen, brought forward and not refreshed.
    f->dteDateFrom->setTypedValue(QDate::currentDate().addDays(-5));
    // The start date was moved to 5 days back just before, a value that opening does not give. If
    // the second call built or reset the form, the date would be 90 days back again.
    EXPECT_EQ(open(), f);
    EXPECT_EQ(f->dateFrom(), QDate::currentDate().addDays(-5));
    EXPECT_FALSE(f->qryActivityList_->isActive());
}

TEST_F(ActivityCentreTest, TheUsersDefaultCompanyTypeComesFirst)
{
    // Has to be set before open(), as the setting is used when the screen chooses its first
    // company type.
    crm::crmSettings().DefaultOCCompanyType = QStringLiteral("Supplier");
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbxCompanyType->currentText(), QStringLiteral("Supplier"));
    // Entry 0 is "All", so a type that is really offered is found at 1 or later. "Invoice" belongs
    // to customers and gives -1 here, which shows that the types follow the company type.
    EXPECT_GE(f->cbxActivityType->findText(QStringLiteral("Purchase Order")), 1);
    EXPECT_LT(f->cbxActivityType->findText(QStringLiteral("Invoice")), 0);
}

TEST_F(ActivityCentreTest, TheMenuEntryOpensTheCentre)
{
    core::dmModule()->MainActions->find(QStringLiteral("acOC"))->execute();
    settle();
    TfrmActivityCentre *f = nullptr;
    // The window is searched for here and not with open(), which would show the screen itself and
    // so hide a menu entry that did nothing.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<TfrmActivityCentre *>(w); c && c->isVisible())
            f = c;
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
    // It fits a 1366 pixel wide screen without scrolling sideways.
    EXPECT_LE(f->minimumSizeHint().width(), 1366);
}

// Of four invoices two may appear: INV3 belongs to Quay Cafe and INV4, 200 days old, lies outside
// the 90 days. INV2 at 3 days comes before INV1 at 20.
TEST_F(ActivityCentreTest, ACustomerRefreshedShowsItsOwnActivitiesNewestFirst)
{
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 20);
    addInvoice(QStringLiteral("INV2"), QStringLiteral("Harbour Marine"), 3);
    addInvoice(QStringLiteral("INV3"), QStringLiteral("Quay Cafe"), 2);
    addInvoice(QStringLiteral("INV4"), QStringLiteral("Harbour Marine"), 200);
    TfrmActivityCentre *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryActivityList_->isActive());
    // Within the 90 days, newest first; nothing of Quay Cafe.
    EXPECT_EQ(listed(f), (QStringList{"INV2", "INV1"}));
    EXPECT_FALSE(f->btnRefresh->isChecked());
    // The row's kind is a different word from its type: the type box calls this "Invoice", the
    // kind is "Sales Invoice".
    EXPECT_EQ(f->currentKind(), QStringLiteral("Sales Invoice"));
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("COMPANYNAME")).toString(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PRIORITYNOTES")).toInt(), 0);
    // Null, not an empty text, stands for no choice of site.
    EXPECT_TRUE(f->qryActivityList_->param(QStringLiteral("PASSEDSITE")).isNull());
    // Opening left no row for this user, so this one was written by the refresh.
    EXPECT_EQ(historyRows(QStringLiteral("ADMIN")), 1);

    // Any change of the selection clears the list and asks for Refresh.
    f->chbxPendingEvents->click();
    settle();
    EXPECT_FALSE(f->qryActivityList_->isActive());
    EXPECT_TRUE(f->btnRefresh->isChecked());
    refresh(f);
    // The changed tick reaches the query only with the next refresh; the click alone has just
    // closed the list.
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PENDINGEVENTS")).toInt(), 1);
}

// Refresh one customer, then a supplier: Back returns to the customer,
// the history keeps one row, and Back at the oldest does nothing more.
TEST_F(ActivityCentreTest, BackReturnsToTheEarlierSelectionAndTheHistoryIsAStack)
{
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 5);
    TfrmActivityCentre *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // The history holds one row now, the selection on the screen. Back needs an older one below
    // it.
    EXPECT_FALSE(f->btnBack->isEnabled()) << "one list opened: nothing to go back to";
    choose(f->cbxCompanyType, QStringLiteral("Supplier"));
    // A name chosen under one company type means nothing under another, so changing the type
    // empties the box.
    EXPECT_EQ(f->edtCompanyName->text(), QString());
    typeInto(f->edtCompanyName, QStringLiteral("Harbour Fasteners"));
    refresh(f);
    EXPECT_EQ(historyRows(QStringLiteral("ADMIN")), 2);
    ASSERT_TRUE(f->btnBack->isEnabled());

    QTest::mouseClick(f->btnBack, Qt::LeftButton);
    settle();
    EXPECT_EQ(f->cbxCompanyType->currentText(), QStringLiteral("Customer"));
    EXPECT_EQ(f->edtCompanyName->text(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(listed(f), QStringList{"INV1"});
    // Back removes the supplier's row and shows the one below it: 2 rows become 1. Reading the
    // customer's list again must not write a row of its own, or the count would return to 2 and
    // Back could not get past this point.
    EXPECT_EQ(historyRows(QStringLiteral("ADMIN")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OPCENTREHISTORY where COMPANYNAME = 'Harbour Marine'")), 1);
    EXPECT_FALSE(f->btnBack->isEnabled());

    // At the oldest row Back changes nothing.
    f->goBack();
    // goBack() is called directly because Qt passes no click on to a disabled button; the method
    // itself has to stop at the last row.
    settle();
    EXPECT_EQ(f->edtCompanyName->text(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(historyRows(QStringLiteral("ADMIN")), 1);
    EXPECT_FALSE(f->btnBack->isEnabled());
}

TEST_F(ActivityCentreTest, TheCompanyBoxCorrectsTheCaseOrSaysTheCompanyDoesNotExist)
{
    exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER) values ('COPIER-HM1', "
                         "'Harbour Marine')"));
    refreshReads();
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    // Each case gives the company type, the text typed and what the box then holds: the name as
    // stored, or a message in its place. "Harbour Marine" fails under "Supplier" because the check
    // looks only among the companies of the chosen type.
    const struct {
        const char *type, *typed, *shown;
    } cases[] = {{"Customer", "harbour MARINE", "Harbour Marine"},
                 {"Customer", "Nobody Ltd", "Sorry - This Customer does not exist"},
                 {"Supplier", "HARBOUR fasteners", "Harbour Fasteners"},
                 {"Supplier", "Harbour Marine", "Sorry - This Supplier does not exist"},
                 {"Customer Asset", "copier-hm1", "COPIER-HM1"},
                 {"Customer Asset", "COPIER-X", "Sorry - This Customer Asset does not exist"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        choose(f->cbxCompanyType, QLatin1String(c.type));
        typeInto(f->edtCompanyName, QLatin1String(c.typed));
        EXPECT_EQ(f->edtCompanyName->text(), QLatin1String(c.shown));
        // The message stands in the box itself, so its first word tells a missing company from a
        // found one.
        const bool missing = QLatin1String(c.shown).startsWith(QLatin1String("Sorry"));
        // Taken after the typing and just before the refresh, so the difference is what the
        // refresh wrote.
        const int before = historyRows(QStringLiteral("ADMIN"));
        refresh(f);
        // While the box holds the message a refresh opens no list and adds nothing to the history,
        // so Back cannot lead to a company that does not exist.
        EXPECT_EQ(f->qryActivityList_->isActive(), !missing);
        EXPECT_EQ(historyRows(QStringLiteral("ADMIN")), before + (missing ? 0 : 1));
    }
}

TEST_F(ActivityCentreTest, AnActivityIdIsCheckedAgainstItsKindsDocuments)
{
    addInvoice(QStringLiteral("INV7"), QStringLiteral("Harbour Marine"), 5);
    // A credit: the reversal of an invoice.
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICEDATE) "
                         "values ('CR8', 'Harbour Marine', current_date)"));
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPCUSTOMER, GROUPINVOICEORIGIN) "
                         "values ('CR8', 1, 'Harbour Marine', 'Reversal Credit')"));
    // No value changes, but an update still runs the table's update triggers, this time with the
    // grouping row in place. The next lines check that INVOICEORCREDIT is "Credit", which neither
    // insert had set.
    exec(QStringLiteral("update SALESINVOICEHEADER set CUSTOMER = CUSTOMER where INVOICENUMBER = 'CR8'"));
    ASSERT_EQ(committed(QStringLiteral("select INVOICEORCREDIT from SALESINVOICEHEADER where INVOICENUMBER = 'CR8'"))
                  .toString(),
              QStringLiteral("Credit"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO12', 'Harbour Marine')"));
    refreshReads();
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    typeInto(f->edtCompanyName, QStringLiteral("Harbour Marine"));
    // The id box is hidden in mode "Activity", so the mode has to change before an id can be
    // typed.
    choose(f->cbxMode, QStringLiteral("Relationship"));
    EXPECT_FALSE(f->edtActivityID->isHidden());
    const struct {
        const char *type, *typed, *shown;
    } cases[] = {{"Invoice", "9999", "Sorry - This Invoice does not exist"},
                 {"Invoice", "inv7", "INV7"},
                 // A credit is no invoice.
                 {"Invoice", "CR8", "Sorry - This Invoice does not exist"},
                 {"Sales Order", "so12", "SO12"},
                 {"Sales Order", "SO99", "Sorry - This Sales Order does not exist"},
                 // Notes are not checked.
                 {"History Note", "12345", "12345"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Consecutive cases of one type keep it, as a change would empty the id. Here "Invoice" is
        // chosen once for three cases, then "Sales Order" and "History Note" once each.
        if (f->cbxActivityType->currentText() != QLatin1String(c.type)) {
            choose(f->cbxActivityType, QLatin1String(c.type));
            EXPECT_EQ(f->edtActivityID->text(), QString()) << "a new type empties the id";
        }
        // The list is opened before the id is typed, so that its closing can be put down to the
        // id. In the second case the box still holds the message from "9999" and the list opens
        // all the same, unlike with a missing company.
        refresh(f);
        ASSERT_TRUE(f->qryActivityList_->isActive());
        typeInto(f->edtActivityID, QLatin1String(c.typed));
        EXPECT_EQ(f->edtActivityID->text(), QLatin1String(c.shown));
        // Only a replaced text is checked: "inv7" becomes "INV7" and "9999" becomes the message.
        // "12345" stays as typed, and the test leaves open what happens to the list then.
        if (QLatin1String(c.shown) != QLatin1String(c.typed)) {
            EXPECT_FALSE(f->qryActivityList_->isActive()) << "the changed id cleared the list";
        }
    }
    // The function is called directly for two types outside the table above. The wording is not
    // simply the type's name, since "Purchase Invoice" yields "Invoice Number", and an empty text
    // means that there is no message for the type.
    EXPECT_EQ(crm::MissingActivityIdText(QStringLiteral("Purchase Invoice")),
              QStringLiteral("Sorry - This Invoice Number does not exist"));
    EXPECT_EQ(crm::MissingActivityIdText(QStringLiteral("Document")), QString());
}

TEST_F(ActivityCentreTest, SearchTermsSplitAtCommasAndSpacesUnlessQuoted)
{
    // Separators in a row make no empty terms, so ",  " between "anchor" and "chain" counts as one
    // break. Quotes hold a term together, commas included, and are themselves dropped; blanks
    // alone give no term at all.
    const struct {
        const char *text;
        QStringList terms;
    } cases[] = {{"rope anchor", {"rope", "anchor"}},
                 {"rope,anchor,  chain", {"rope", "anchor", "chain"}},
                 {"\"rope anchor\", chain", {"rope anchor", "chain"}},
                 {"\"a,b\"", {"a,b"}},
                 {"   ", {}}};
    for (const auto &c : cases)
        EXPECT_EQ(crm::SplitQuickSearchTerms(QLatin1String(c.text)), c.terms) << c.text;
}

// Three invoices described "Rope Anchor", "Rope" and "Anchor": both terms
// under "AND" keep the row whose description holds both; under "OR" every
// row holding either. A quoted phrase is one term.
TEST_F(ActivityCentreTest, TheQuickSearchJoinsTermsByTheSystemsOperator)
{
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 1, QStringLiteral("Rope Anchor"));
    addInvoice(QStringLiteral("INV2"), QStringLiteral("Harbour Marine"), 2, QStringLiteral("Rope"));
    addInvoice(QStringLiteral("INV3"), QStringLiteral("Harbour Marine"), 3, QStringLiteral("Anchor"));
    addInvoice(QStringLiteral("INV4"), QStringLiteral("Harbour Marine"), 4, QStringLiteral("Chain"));
    TfrmActivityCentre *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // All four rows are there before the first search, so any that go missing below were taken out
    // by the search.
    ASSERT_EQ(listed(f).size(), 4);
    // Case does not matter, as "rope" finds "Rope". "inv4" shows that the id is searched as well
    // as the description. The quoted phrase under "OR" finds INV1 alone, where the two loose words
    // also find INV2 and INV3. An empty text lists all rows.
    const struct {
        const char *op, *text;
        QStringList rows;
    } cases[] = {{"AND", "rope anchor", {"INV1"}},
                 {"OR", "rope anchor", {"INV1", "INV2", "INV3"}},
                 {"OR", "\"rope anchor\"", {"INV1"}},
                 {"AND", "inv4", {"INV4"}},
                 {"AND", "", {"INV1", "INV2", "INV3", "INV4"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.text);
        // Changed while the screen is open: the operator is looked up for each search and not kept
        // from the opening.
        core::coreSettings().MultiValueSearchOperator = QLatin1String(c.op);
        typeInto(f->edtQuickSearch, QLatin1String(c.text));
        EXPECT_EQ(listed(f), c.rows);
    }
    // Ctrl+C empties the box and lists every row again.
    typeInto(f->edtQuickSearch, QStringLiteral("chain"));
    EXPECT_EQ(listed(f), QStringList{"INV4"});
    // Inside this box the keys clear the search; they do not copy as they would in a plain
    // QLineEdit.
    QTest::keyClick(f->edtQuickSearch, Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_EQ(f->edtQuickSearch->text(), QString());
    EXPECT_EQ(listed(f).size(), 4);
    // The terms reach the database as values, never as statement text.
    EXPECT_FALSE(f->qryActivityList_->selectSql().contains(QStringLiteral("chain"), Qt::CaseInsensitive));
    // A list cleared by a change of the selection waits for Refresh.
    f->chbxPendingEvents->click();
    settle();
    // Searching narrows an open list but does not open a closed one, otherwise rows would appear
    // for a selection that was not refreshed.
    typeInto(f->edtQuickSearch, QStringLiteral("rope"));
    EXPECT_FALSE(f->qryActivityList_->isActive());
}

TEST_F(ActivityCentreTest, SearchModePassesTheSearchValueAndTheHistoryRestoresIt)
{
    // 400 days old, so outside the 90 days: mode "Search" has to find it and mode "Activity" must
    // not. INV8, 2 days old, is the reverse case.
    addInvoice(QStringLiteral("INV7"), QStringLiteral("Harbour Marine"), 400);
    addInvoice(QStringLiteral("INV8"), QStringLiteral("Harbour Marine"), 2);
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    typeInto(f->edtCompanyName, QStringLiteral("Harbour Marine"));
    choose(f->cbxMode, QStringLiteral("Search"));
    // The two modes swap buttons: "Refresh" goes and "Search" takes its place.
    EXPECT_TRUE(f->btnRefresh->isHidden());
    EXPECT_FALSE(f->btnSearch->isHidden());
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Search List"));
    typeInto(f->edtSearchValue, QStringLiteral("inv7"));
    // Enter in the search value searches, whatever the dates.
    EXPECT_EQ(listed(f), QStringList{"INV7"});
    // Passed as typed, in small letters. The search value is not corrected to the stored spelling
    // as the id box is, yet it finds INV7.
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PASSEDACTIVITYID")).toString(), QStringLiteral("inv7"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from OPCENTREHISTORY where PASSEDACTIVITYID = 'inv7' and "
                                   "ACTIVITYMODE = 'Search'")),
              1);

    choose(f->cbxMode, QStringLiteral("Activity"));
    refresh(f);
    EXPECT_EQ(listed(f), QStringList{"INV8"});
    QTest::mouseClick(f->btnBack, Qt::LeftButton);
    settle();
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Search"));
    EXPECT_EQ(f->edtSearchValue->text(), QStringLiteral("inv7"));
    // The history keeps the search value in PASSEDACTIVITYID, so going back has to use the mode to
    // decide where it belongs: in the search value box, with the activity id box left empty.
    EXPECT_EQ(f->edtActivityID->text(), QString());
    EXPECT_FALSE(f->edtSearchValue->isHidden());
    EXPECT_EQ(listed(f), QStringList{"INV7"});
}

TEST_F(ActivityCentreTest, AnAreaPassesItsStatusChoiceButTheHistoryKeepsTheEmptyCompanyBox)
{
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    const struct {
        const char *type;
        // Index in the status box: 0 leaves out closed and updated work, 1 takes all statuses. The
        // type and the chosen status make up the passed text, so "Sales" with 1 gives "[Sales -
        // All Statuses]".
        int choice;
        const char *passed;
    } cases[] = {{"Sales", 1, "[Sales - All Statuses]"},
                 {"Jobs", 0, "[Jobs - Exclude Closed and Updated]"},
                 {"Purchasing", 1, "[Purchasing - All Statuses]"},
                 {"Manufacturing", 0, "[Manufacturing - Exclude Closed and Updated]"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        choose(f->cbxCompanyType, QLatin1String(c.type));
        EXPECT_TRUE(f->edtCompanyName->isHidden());
        EXPECT_FALSE(f->cbxCompanyStatus->isHidden());
        EXPECT_EQ(f->cbxCompanyStatus->count(), 2);
        f->cbxCompanyStatus->setCurrentIndex(c.choice);
        refresh(f);
        ASSERT_TRUE(f->qryActivityList_->isActive());
        // An area has no company, so its bracketed status text travels to the query in the
        // COMPANYNAME parameter. companyName() and the history row stay empty, which keeps that
        // text from being taken for a company's name later.
        EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("COMPANYNAME")).toString(), QLatin1String(c.passed));
        EXPECT_EQ(f->statusChoice(), QLatin1String(c.passed));
        EXPECT_EQ(f->companyName(), QString());
        // The newest row, with the id deciding between rows of the same moment. coalesce lets null
        // and an empty text both count as no company.
        EXPECT_EQ(committed(QStringLiteral("select first 1 coalesce(COMPANYNAME, '') from OPCENTREHISTORY "
                                           "order by SYSDATECREATED desc, SYSUNIQUEID desc"))
                      .toString(),
                  QString());
    }
    // The follow-ups of the user have no company to choose.
    choose(f->cbxCompanyType, QStringLiteral("To Do"));
    EXPECT_FALSE(f->edtCompanyName->isEnabled());
    EXPECT_TRUE(f->kpis() != nullptr);
}

// "Show Relationship" takes the row's company, type and id and lists in
// mode "Relationship"; Back returns to the list it came from, on the row.
TEST_F(ActivityCentreTest, ShowRelationshipAndBackToTheRowItCameFrom)
{
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 1);
    addInvoice(QStringLiteral("INV2"), QStringLiteral("Harbour Marine"), 2);
    TfrmActivityCentre *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(listed(f), (QStringList{"INV1", "INV2"}));
    // Rows count from 0, so this is INV2. The first row would prove little, as a freshly read list
    // may stand there anyway.
    f->qryActivityList_->moveTo(1);
    f->acShowRelationship->trigger();
    settle();
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Relationship"));
    EXPECT_EQ(f->cbxActivityType->currentText(), QStringLiteral("Invoice"));
    EXPECT_EQ(f->edtActivityID->text(), QStringLiteral("INV2"));
    // Just the document asked for: INV1 is of the same customer but has no link to INV2.
    EXPECT_EQ(listed(f), QStringList{"INV2"});
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Relationship List"));

    f->acGoBack->trigger();
    settle();
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Activity"));
    EXPECT_EQ(listed(f), (QStringList{"INV1", "INV2"}));
    // Back restores the row as well as the selection. A list that was only read again would stand
    // on its first row, INV1.
    EXPECT_EQ(f->currentValue(QStringLiteral("ACTIVITYID")).toString(), QStringLiteral("INV2"));

    // The mode is "Activity" already, so the command must leave mode and hidden type box as they
    // are and end with an open list.
    f->acSetToActivityMode->trigger();
    settle();
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Activity"));
    EXPECT_TRUE(f->cbxActivityType->isHidden());
    EXPECT_TRUE(f->qryActivityList_->isActive());
}

TEST_F(ActivityCentreTest, ThePickListsFillTheBoxesAndLeaveOutLostOrders)
{
    // SO1 is a quote, SO2 lost and SO3 open, all of one customer, while SO4 is open but of the
    // other. The pick list should therefore offer SO1 and SO3.
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('SO1', 'Harbour Marine', "
                         "'Quote')"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('SO2', 'Harbour Marine', "
                         "'Lost')"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('SO3', 'Harbour Marine', "
                         "'Open')"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('SO4', 'Quay Cafe', "
                         "'Open')"));
    refreshReads();
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);

    // F3 in the company box: the customers to choose from.
    pickRowHolding(QStringLiteral("Harbour Marine"));
    f->edtCompanyName->setFocus();
    QTest::keyClick(f->edtCompanyName, Qt::Key_F3);
    settle();
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Customer"));
    EXPECT_EQ(f->edtCompanyName->text(), QStringLiteral("Harbour Marine"));

    // The customer's orders, quotes too, but no lost one.
    choose(f->cbxMode, QStringLiteral("Relationship"));
    choose(f->cbxActivityType, QStringLiteral("Sales Order"));
    QString title;
    QStringList offered;
    // Set up before the key is sent, because the pick list opens in answer to it. title and
    // offered are filled at that time, so they are read only after settle().
    readPickList(title, offered, 1);
    f->edtActivityID->setFocus();
    QTest::keyClick(f->edtActivityID, Qt::Key_F3);
    settle();
    EXPECT_EQ(title, QStringLiteral("Select a Sales Order"));
    offered.sort();
    // The texts read from the list may include other columns, so only those containing "SO" are
    // compared. They are sorted first, as the order of the pick list is not what is tested.
    EXPECT_EQ(offered.filter(QStringLiteral("SO")), (QStringList{"SO1", "SO3"}));
    // Which of the two rows gets picked is left open. A lost order or one of Quay Cafe would fail
    // here.
    EXPECT_TRUE(f->edtActivityID->text() == QStringLiteral("SO1") || f->edtActivityID->text() == QStringLiteral("SO3"));
    EXPECT_FALSE(f->qryActivityList_->isActive());
}

TEST_F(ActivityCentreTest, BackFromAnotherScreenTheListIsReadAgainOnTheSameRow)
{
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 1);
    addInvoice(QStringLiteral("INV2"), QStringLiteral("Harbour Marine"), 2);
    TfrmActivityCentre *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // Stands on INV2, at index 1. The new INV0 of today goes to the top and pushes it to index 2,
    // so the row has to be found again by its id and not by its number.
    f->qryActivityList_->moveTo(1);
    // Meanwhile another screen made an invoice.
    addInvoice(QStringLiteral("INV0"), QStringLiteral("Harbour Marine"), 0);
    // Arms a single re-read for the next time the window becomes active, and that activation uses
    // it up.
    f->setReactivationRefresh();
    // A plain window that takes the activation away, so that activating the centre again counts as
    // coming back to it.
    QWidget other;
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(f));
    settle();
    EXPECT_EQ(listed(f), (QStringList{"INV0", "INV1", "INV2"}));
    EXPECT_EQ(f->currentValue(QStringLiteral("ACTIVITYID")).toString(), QStringLiteral("INV2"));
    // Only once: coming back again reads nothing.
    addInvoice(QStringLiteral("INV9"), QStringLiteral("Harbour Marine"), 0);
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(f));
    settle();
    // INV9 is in the database but not in the list: still INV0, INV1 and INV2, because the request
    // was not made again.
    EXPECT_EQ(listed(f).size(), 3);
}

// The saved filters of the seven areas wait on one bar: after a refresh
// only the company type's own show, without "All".
TEST_F(ActivityCentreTest, TheFilterBarShowsTheCompanyTypesOwnFilters)
{
    int id = 0;
    // One filter for customers and one for suppliers, told apart by SCREENNAME. Only the first may
    // show for a customer, and its condition keeps a single one of the two invoices.
    for (const auto &[screen, name, condition] :
         {std::tuple{"OC Customer", "First only", "ACTIVITYID = 'INV1'"},
          std::tuple{"OC Supplier", "Suppliers", "1=1"}})
        exec(QStringLiteral("insert into FILTERSCREENCONDITIONS (SYSUNIQUEID, FILTERNAME, SCREENNAME, FILTERCONDITION, "
                            "SPECIFICUSER) values (:ID, :N, :S, :C, 0)"),
             {{QStringLiteral("ID"), ++id},
              {QStringLiteral("N"), QLatin1String(name)},
              {QStringLiteral("S"), QLatin1String(screen)},
              {QStringLiteral("C"), QLatin1String(condition)}});
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 1);
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICEDATE) values ('INV2', "
                         "'Harbour Marine', current_date - 2)"));
    refreshReads();
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    auto *bar = f->findChild<QToolBar *>(QStringLiteral("ScreenFilterBar"));
    ASSERT_NE(bar, nullptr);
    // The bar's parent is what gets shown and hidden as a whole, so the visibility is checked
    // there and not on the bar.
    QWidget *dock = bar->parentWidget();
    EXPECT_TRUE(dock->isHidden());
    typeInto(f->edtCompanyName, QStringLiteral("Harbour Marine"));
    refresh(f);
    EXPECT_FALSE(dock->isHidden());
    QStringList shown;
    QAction *printedOnly = nullptr;
    // The bar holds the filters of other company types too, as hidden actions, so only visible
    // ones are collected. The comparison below allows exactly one, which makes the action kept
    // here the customer's filter.
    for (QAction *a : bar->actions())
        if (a->isVisible()) {
            shown << a->text();
            printedOnly = a;
        }
    EXPECT_EQ(shown, QStringList{"First only"});
    ASSERT_EQ(listed(f).size(), 2);
    printedOnly->trigger();
    settle();
    EXPECT_EQ(listed(f), QStringList{"INV1"});

    // The user's follow-ups have no filters of their own.
    choose(f->cbxCompanyType, QStringLiteral("To Do"));
    // The bar goes as soon as the type changes, and the refresh below must not bring it back
    // although refreshing is what showed it for the customer.
    EXPECT_TRUE(dock->isHidden());
    refresh(f);
    EXPECT_TRUE(dock->isHidden());
}

TEST_F(ActivityCentreTest, ANewCustomerJoinsTheTypeAheadAndTheSplitterIsKept)
{
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->edtCompanyName->lookupItems().contains(QStringLiteral("Harbour Marine")));
    addCustomer(QStringLiteral("Slipway Ltd"));
    addCustomer(QStringLiteral("Gone Ltd"), QStringLiteral("InActive"));
    // Called by name through Qt's meta-object system, so the method has to stay a slot or
    // invokable under this name. Within one thread the call runs at once, which is why no settle()
    // is needed before the list is checked.
    QMetaObject::invokeMethod(f, "DoLookupTextAddedCustomer");
    EXPECT_TRUE(f->edtCompanyName->lookupItems().contains(QStringLiteral("Slipway Ltd")));
    EXPECT_FALSE(f->edtCompanyName->lookupItems().contains(QStringLiteral("Gone Ltd")));

    f->splMain->setSizes({700, 300});
    // A splitter fits the sizes it is given to its real width, so 700 and 300 may come out
    // differently. The sizes in force are read back and compared instead.
    const QList<int> sizes = f->splMain->sizes();
    // Closing has to come before the second open(), which would otherwise just return the same
    // form with its sizes untouched.
    f->close();
    settle();
    TfrmActivityCentre *again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->splMain->sizes(), sizes);
}

// The "History" drop-down lists the selections newest first; choosing one
// goes back to it as Back does, the rows after it gone.
TEST_F(ActivityCentreTest, TheHistoryDropDownGoesBackToTheRowChosen)
{
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 1);
    addInvoice(QStringLiteral("INV2"), QStringLiteral("Quay Cafe"), 1);
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    // Two customers and then a supplier give three history rows, so the oldest one chosen below
    // lies two steps back.
    for (const char *customer : {"Harbour Marine", "Quay Cafe"}) {
        typeInto(f->edtCompanyName, QLatin1String(customer));
        refresh(f);
    }
    choose(f->cbxCompanyType, QStringLiteral("Supplier"));
    typeInto(f->edtCompanyName, QStringLiteral("Harbour Fasteners"));
    refresh(f);

    QTest::mouseClick(f->btnHistory, Qt::LeftButton);
    settle();
    ASSERT_TRUE(f->pnlHistory->isVisible());
    EXPECT_EQ(f->pnlHistory->width(), 550);
    ui::TGridDBTableView *view = f->DBViewHistory;
    ASSERT_EQ(view->dataModel()->rowCount(), 3);
    // The column is looked up by its field name, so the check holds if the columns are rearranged.
    const int name = columnOf(view, QStringLiteral("COMPANYNAME"));
    EXPECT_EQ(view->dataModel()->text(0, name), QStringLiteral("Harbour Fasteners"));
    EXPECT_EQ(view->dataModel()->text(2, name), QStringLiteral("Harbour Marine"));
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // view, whose origin differs by header and frame.
    const QRect oldest = view->visualRect(view->model()->index(2, name));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, oldest.center());
    settle();
    EXPECT_FALSE(f->pnlHistory->isVisible());
    EXPECT_EQ(f->cbxCompanyType->currentText(), QStringLiteral("Customer"));
    EXPECT_EQ(f->edtCompanyName->text(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(listed(f), QStringList{"INV1"});
    // The chosen row stays and the two newer ones are deleted: 3 become 1, the same state as after
    // pressing Back twice.
    EXPECT_EQ(historyRows(QStringLiteral("ADMIN")), 1);
}

// The type's colour paints its cell; amounts show in the row's currency.
TEST_F(ActivityCentreTest, TheTypesColourAndTheRowsCurrencySymbol)
{
    exec(QStringLiteral("update or insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('GBP', 'GBP ') "
                         "matching (CURRENCYCODE)"));
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 1);
    addInvoice(QStringLiteral("INV2"), QStringLiteral("Harbour Marine"), 2);
    // Only INV1 gets the currency, so INV2 in the second row serves as the counter-check for the
    // symbol.
    exec(QStringLiteral("update SALESINVOICEHEADER set CURRENCYCODE = 'GBP' where INVOICENUMBER = 'INV1'"));
    // Blue in the high byte, as colours are stored: red 198, green 239, blue 206.
    exec(QStringLiteral("update OPCENTREACTIVITIES set BACKGROUNDCOLOUR = 13561798 where COMPANYTYPE = 'Customer' and "
                         "ACTIVITYTYPE = 'Invoice'"));
    refreshReads();
    TfrmActivityCentre *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(listed(f), (QStringList{"INV1", "INV2"}));
    ui::TDataSetModel *model = f->DBViewActivityList->dataModel();
    const int type = columnOf(f->DBViewActivityList, QStringLiteral("ACTIVITYTYPE"));
    const int value = columnOf(f->DBViewActivityList, QStringLiteral("ACTIVITYVALUE"));
    const int status = columnOf(f->DBViewActivityList, QStringLiteral("ACTIVITYSTATUS"));
    // 13561798 is 206 * 65536 + 239 * 256 + 198. Read with red in the low byte this gives
    // QColor(198, 239, 206); read the usual RGB way, red and blue would change places.
    EXPECT_EQ(model->data(model->index(0, type), Qt::BackgroundRole).value<QBrush>().color(), QColor(198, 239, 206));
    // An invalid value means that the model sets no background, so the colour stays on the type's
    // cell and does not run along the row.
    EXPECT_FALSE(model->data(model->index(0, status), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model->text(0, value).startsWith(QStringLiteral("GBP"))) << model->text(0, value).toStdString();
    EXPECT_FALSE(model->text(1, value).startsWith(QStringLiteral("GBP"))) << model->text(1, value).toStdString();
}

// What each company type offers: the company box or the status choice, the
// relationship commands and the figures pages.
TEST_F(ActivityCentreTest, EachCompanyTypeOffersItsOwnControls)
{
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    // Three groups: types with a company to name, areas that replace the box by the status choice,
    // and two types that show the box but disable it. For areas the box is hidden yet still
    // enabled, so both states are checked separately.
    const struct {
        const char *type;
        bool companyBox, companyEnabled, statusChoice, relationship, figures;
    } cases[] = {{"Customer", true, true, false, true, true},
                 {"Supplier", true, true, false, true, true},
                 {"Customer Asset", true, true, false, true, true},
                 {"Sales", false, true, true, true, true},
                 {"Jobs", false, true, true, true, true},
                 {"Purchasing", false, true, true, true, true},
                 {"Manufacturing", false, true, true, true, true},
                 {"Un-Assigned Emails", true, false, false, false, false},
                 {"To Do", true, false, false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        choose(f->cbxCompanyType, QLatin1String(c.type));
        EXPECT_EQ(!f->edtCompanyName->isHidden(), c.companyBox);
        EXPECT_EQ(f->edtCompanyName->isEnabled(), c.companyEnabled);
        EXPECT_EQ(!f->cbxCompanyStatus->isHidden(), c.statusChoice);
        EXPECT_EQ(f->acShowRelationship->isVisible(), c.relationship);
        EXPECT_EQ(f->acSetToActivityMode->isVisible(), c.relationship);
        // The tab is found through its page because isTabVisible() takes an index, which would
        // shift if pages were added or moved.
        EXPECT_EQ(f->pcMain->isTabVisible(f->pcMain->indexOf(f->kpis()->kpiPage())), c.figures);
        EXPECT_EQ(f->pcMain->currentWidget(), f->tsList);
        // Nothing is refreshed in this test, so switching types must not open a list by itself.
        EXPECT_FALSE(f->qryActivityList_->isActive());
    }
}

// "Display Priority Notes" down lists the company's priority notes without
// the money columns; released, they are back.
TEST_F(ActivityCentreTest, DisplayPriorityNotesHidesBalanceAndValue)
{
    addInvoice(QStringLiteral("INV1"), QStringLiteral("Harbour Marine"), 1);
    exec(QStringLiteral("insert into NOTESHISTORYMASTER (HISTORYNOTETYPE, LINKEDTO, NOTECOMPANYTYPE, NOTECOMPANYNAME, "
                        "HISTORYNOTEDATE, HISTORYNOTEREFERENCE, PRIORITYNOTE) values ('Customer', 'Harbour Marine', "
                        "'Customer', 'Harbour Marine', current_date, 'Call before delivery', 1)"));
    refreshReads();
    TfrmActivityCentre *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // Asks the column anew at each call, so the same check serves before the click, while the
    // button is down and after its release.
    const auto shown = [f](const char *Field) {
        return f->DBViewActivityList->columnByFieldName(QLatin1String(Field))->isVisible();
    };
    EXPECT_TRUE(shown("ACTIVITYBALANCE"));
    EXPECT_TRUE(shown("ACTIVITYVALUE"));
    auto *button = f->findChild<QToolButton *>(QStringLiteral("btnDisplayPriorityNotes"));
    ASSERT_NE(button, nullptr);
    // No refresh(f) follows: the click alone has to pass the new value to the query and hide the
    // columns, and the second click has to undo both.
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PRIORITYNOTES")).toInt(), 1);
    EXPECT_FALSE(shown("ACTIVITYBALANCE"));
    EXPECT_FALSE(shown("ACTIVITYVALUE"));
    EXPECT_TRUE(shown("ACTIVITYDESCRIPTION"));
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PRIORITYNOTES")).toInt(), 0);
    EXPECT_TRUE(shown("ACTIVITYBALANCE"));
    EXPECT_TRUE(shown("ACTIVITYVALUE"));
}

// A site is passed only while "Site" is ticked; the history keeps it and
// ticks "Site" again when it brings it back.
TEST_F(ActivityCentreTest, TheSiteIsPassedWhileTickedAndComesBackWithTheHistory)
{
    TfrmActivityCentre *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // Text in the site box has no effect while the tick is missing: the refresh below still passes
    // null.
    typeInto(f->edtSite, QStringLiteral("Wharf St"));
    refresh(f);
    EXPECT_TRUE(f->qryActivityList_->param(QStringLiteral("PASSEDSITE")).isNull()) << "not ticked";
    f->chbxSite->click();
    settle();
    refresh(f);
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PASSEDSITE")).toString(), QStringLiteral("Wharf St"));
    // Reads the newest history row, with the id deciding between rows of the same moment; that is
    // the one written by the refresh with "Site" ticked.
    EXPECT_EQ(committed(QStringLiteral("select first 1 PASSEDSITENAME from OPCENTREHISTORY order by SYSDATECREATED "
                                       "desc, SYSUNIQUEID desc"))
                  .toString(),
              QStringLiteral("Wharf St"));
    f->chbxSite->click();
    settle();
    refresh(f);
    EXPECT_TRUE(f->qryActivityList_->param(QStringLiteral("PASSEDSITE")).isNull());
    // The newest row is now the refresh without the tick. Back drops it and returns to the one
    // before, which holds "Wharf St"; that stored name is what sets the tick again and reaches the
    // query.
    QTest::mouseClick(f->btnBack, Qt::LeftButton);
    settle();
    EXPECT_TRUE(f->chbxSite->isChecked());
    EXPECT_EQ(f->edtSite->text(), QStringLiteral("Wharf St"));
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PASSEDSITE")).toString(), QStringLiteral("Wharf St"));
}

} // namespace
