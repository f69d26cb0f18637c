// What the party screens (customers, suppliers, employees, contacts) do
// alike, driven as a user works them: the open buttons of their e-mail and
// web fields, Add pressed on another tab of the Detail page, the list
// footer's count, and the exit of the program asking each open screen
// about its pending changes.
#include "partytest.h"

#include "core/frmmain.h"
#include "core/frmshutdown.h"
#include "crm/contacts/frmcontactmaster.h"
#include "crm/employees/frmemployeemaster.h"
#include "crm/suppliers/frmsuppliermaster.h"
#include "platform/os/shell.h"

#include <QAction>
#include <QElapsedTimer>

namespace {

using partytest::PartyTest;

// Table-driven tests of the four party screens, each described by a form name and a function that
// opens it. The fixture stores one record for each screen, and openScreen calls the opener and
// then finds the window among the program's top-level widgets. The tests act on the live widgets
// and check them, the data set's state, the messages shown or the committed rows. The desktop
// opener is shared by the whole program, so a test that replaces it relies on TearDown to put it
// back.
struct PartyScreen {
    // Must equal the objectName of the screen's window, since openScreen finds the window by
    // comparing the two.
    const char *formName;
    std::function<void()> open;
};

// These four live at namespace scope because the case tables below hold references to them and the
// footer test holds their addresses.
const PartyScreen kCustomers{"frmCustomerMaster", [] { crm::ShowCustomerMaster(); }};
const PartyScreen kSuppliers{"frmSupplierMaster", [] { crm::ShowSupplierMaster(); }};
const PartyScreen kEmployees{"frmEmployeeMaster", [] { crm::ShowEmployeeMaster(); }};
const PartyScreen kContacts{"frmContactMaster", [] { crm::ShowContacts(QString(), QString()); }};

class PartyScreensTest : public PartyTest {
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        // The purchase address is a program path on purpose: it is the value the e-mail button
        // must not hand to the desktop.
        exec("insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER, SUPPLIEREMAIL, SUPPLIERWEB, PURCHASEEMAIL) values "
             "(gen_id(SYSUNIQUEID, 1), 'Coastal Supply', 'accounts@coastal.example', 'coastal.example/trade', "
             "'/usr/bin/xterm')");
        exec("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, EMPLOYEEEMAIL) values "
             "(gen_id(SYSUNIQUEID, 1), 'Ana Ruiz', 'Employee', 'ana@harbour.example')");
        // The contact's e-mail is a file URL, a well-formed address of the wrong kind, where the
        // supplier's purchase address has no scheme at all.
        exec("insert into CONTACTMASTER (SYSUNIQUEID, CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTEMAIL) "
             "values (gen_id(SYSUNIQUEID, 1), 'Lee Chan', 'Supplier', 'Coastal Supply', 'file:///etc/passwd')");
        refreshReads();
    }

    void TearDown() override
    {
        // The opener set by a test captures that test's local list by reference, so it must not
        // outlive the test body.
        os::setDesktopOpener({});
        // A test stopped halfway by an ASSERT can leave a screen in edit. Cancelling first means
        // the base fixture does not meet pending changes, which a closing screen would ask about.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<common::TRecordScreen *>(w); s && s->qryMasterEntry_->isEditing())
                s->qryMasterEntry_->cancel();
        PartyTest::TearDown();
    }

    // The screen opened as the menu opens it, active, on its one record.
    static common::TRecordScreen *openScreen(const PartyScreen &screen)
    {
        screen.open();
        // Hidden windows are in this list too, hence the visibility check beside the name.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<common::TRecordScreen *>(w);
                s && s->isVisible() && s->objectName() == QLatin1String(screen.formName)) {
                EXPECT_TRUE(activate(s));
                return s;
            }
        // A fatal ASSERT needs a function returning void, so this records the failure and returns
        // null; the callers stop on that with ASSERT_NE.
        ADD_FAILURE() << screen.formName << " did not open";
        return nullptr;
    }
};

TEST_F(PartyScreensTest, TheEmailAndWebButtonsOpenOnlyAnAddressOfTheirKindFromTheRecord)
{
    QList<QUrl> opened;
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const struct {
        const PartyScreen &screen;
        const char *action;
        const char *url; // blank: nothing handed to the desktop
    } cases[] = {
        {kSuppliers, "actOpenEmail", "mailto:accounts@coastal.example"},
        {kSuppliers, "actOpenWeb", "http://coastal.example/trade"},
        {kSuppliers, "actOpenPurchaseEmail", ""},
        {kEmployees, "actOpenEmail", "mailto:ana@harbour.example"},
        {kContacts, "actOpenEmail", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.screen.formName) + " " + c.action);
        common::TRecordScreen *f = openScreen(c.screen);
        ASSERT_NE(f, nullptr);
        auto *open = f->findChild<QAction *>(QLatin1String(c.action));
        ASSERT_NE(open, nullptr);
        // The supplier screen is used by three cases in a row, and an address left from the one
        // before would spoil the comparison.
        opened.clear();
        open->trigger();
        EXPECT_EQ(opened, *c.url ? QList<QUrl>{QUrl(QLatin1String(c.url))} : QList<QUrl>{});
        // Holds for the refused addresses as well: on these screens the button does nothing and
        // says nothing.
        EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
    }
}

TEST_F(PartyScreensTest, AddOnAnotherTabStartsTheNewRecordOnTheFirstTabAtTheName)
{
    const struct {
        const PartyScreen &screen;
        const char *tabs;
        const char *tab;
        const char *name;
    } cases[] = {
        {kSuppliers, "pcSettings", "tsMessages", "edtSupplier"},
        {kCustomers, "pcSettings", "tsMessages", "edtCustomer"},
        {kEmployees, "pcEmployeeDetails", "tsHRDetails", "edtEmployeeName"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen.formName);
        common::TRecordScreen *f = openScreen(c.screen);
        ASSERT_NE(f, nullptr);
        f->showEntryPage();
        auto *tabs = child<QTabWidget>(f, QLatin1String(c.tabs));
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentWidget(child<QWidget>(f, QLatin1String(c.tab)));
        // If the first tab were already showing, the later check for index 0 would pass without
        // Add having moved anything.
        ASSERT_NE(tabs->currentIndex(), 0);
        // A field of the tab shown has the focus, as when the user works there.
        if (auto *field = tabs->currentWidget()->findChild<QLineEdit *>())
            field->setFocus();
        // F5 is Add. press sends it to the focused widget inside the form, so it starts from the
        // field on the other tab.
        press(f, Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_EQ(tabs->currentIndex(), 0);
        auto *name = child<QLineEdit>(f, QLatin1String(c.name));
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), name);
        // The keys go to whatever has the focus, not to the name field directly, so this proves
        // that a user can type the name straight after Add.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed"));
        EXPECT_EQ(name->text(), QStringLiteral("Typed"));
        f->qryMasterEntry_->cancel();
    }
}

TEST_F(PartyScreensTest, TheListFooterCountsTheRowsOnlyWhileFilteringAndSorting)
{
    for (const PartyScreen *screen : {&kCustomers, &kSuppliers, &kEmployees, &kContacts}) {
        SCOPED_TRACE(screen->formName);
        common::TRecordScreen *f = openScreen(*screen);
        ASSERT_NE(f, nullptr);
        // Gathers the footer texts of the visible columns and drops the blank ones, so the test
        // does not depend on which column carries the count. With one record stored the result is
        // a single "1" while the filter is on.
        const auto footers = [f] {
            QStringList texts;
            for (ui::TGridColumn *c : f->DBView->visibleColumns())
                texts << f->DBView->footerCellText(c);
            texts.removeAll(QString());
            return texts;
        };
        EXPECT_EQ(footers(), QStringList());
        f->cbxFilter->click();
        EXPECT_EQ(footers(), QStringList{QStringLiteral("1")});
        f->cbxFilter->click();
        EXPECT_EQ(footers(), QStringList());
    }
}

// Yes to the exit question closes every screen as its own close does: a
// screen with nothing pending just closes, pending changes are asked
// about (No drops them), and a save the screen refuses keeps it, and the
// program, open.
TEST_F(PartyScreensTest, ExitClosesEveryScreenAskingAboutItsPendingChanges)
{
    // The cases share one database, so storedPhone builds up: the dropped 555 0101 leaves "-", the
    // saved 555 0102 is stored, and the refused save that follows must still find 555 0102.
    const struct {
        const char *what;
        const char *typedPhone; // blank: nothing pending
        bool blankName;         // a new customer without its name
        ui::ModalResult answer;
        bool exits;
        const char *storedPhone;
    } cases[] = {
        {"nothing pending", "", false, ui::mrNo, true, "-"},
        {"changes dropped", "555 0101", false, ui::mrNo, true, "-"},
        {"changes saved", "555 0102", false, ui::mrYes, true, "555 0102"},
        {"save refused", "", true, ui::mrYes, false, "555 0102"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto main = std::make_unique<core::TfrmMain>();
        main->show();
        // Closing may delete the screen, and a QPointer then turns null instead of dangling.
        QPointer<common::TRecordScreen> customers = openScreen(kCustomers);
        ASSERT_NE(customers, nullptr);
        QPointer<common::TRecordScreen> suppliers = openScreen(kSuppliers);
        ASSERT_NE(suppliers, nullptr);
        // Opening the suppliers made them the active window; the typing and key presses below need
        // the customers back in front.
        activate(customers);
        customers->showEntryPage();
        if (*c.typedPhone)
            typeInto(customers, "edtPhone", QLatin1String(c.typedPhone));
        if (c.blankName)
            press(customers, Qt::Key_F5);
        answerQuestions(c.answer);
        ui::clearShownMessages();
        bool asked = false;
        // Has to be set before main->close(), which does not return until its exit question is
        // answered. The asked flag proves that the question came up.
        whenModal([&asked](QWidget *modal) {
            auto *shutdown = qobject_cast<core::TfrmShutdown *>(modal);
            ASSERT_NE(shutdown, nullptr);
            asked = shutdown->lblMsg->text() == QLatin1String("Are you sure you wish to exit Tarvane");
            shutdown->btnOK->click();
        });
        EXPECT_EQ(main->close(), c.exits);
        EXPECT_TRUE(asked);
        // Order matters: the refused save first asks about the changes, is answered Yes, and then
        // reports the missing name.
        QStringList expected;
        if (*c.typedPhone || c.blankName)
            expected << QStringLiteral("Do you wish to save pending changes?");
        if (c.blankName)
            expected << QStringLiteral("Please enter a Customer Name");
        EXPECT_EQ(messageTexts(), expected);
        // The query has no where clause and relies on there being one customer; the nameless one
        // must never reach the table.
        EXPECT_EQ(committed("select coalesce(CUSTOMERPHONE, '-') from CUSTOMERMASTER").toString(),
                  QLatin1String(c.storedPhone));
        const auto shown = [](const QPointer<common::TRecordScreen> &s) { return s && s->isVisible(); };
        EXPECT_EQ(shown(customers), !c.exits);
        // When the exit is refused, nothing is claimed about the suppliers, which may or may not
        // have been closed by then.
        if (c.exits) {
            EXPECT_FALSE(shown(suppliers));
        }
        EXPECT_EQ(main->isVisible(), !c.exits);
        // After a refused exit the customer screen is still inserting, so its record is dropped
        // before the main window goes.
        if (customers)
            customers->qryMasterEntry_->cancel();
        main.reset();
        // Destroys what was marked with deleteLater, which a plain processEvents at this level
        // would leave, so the next case starts without the old windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
