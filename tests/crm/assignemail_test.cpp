// "Email Assignment": the dialog's types and their lookups, its two modes,
// and the Operations Centre's command that files a logged e-mail under a
// record, files it elsewhere or takes it out again, the list refreshed on
// the same row.
#include "crmtest.h"

#include "common/lookupcatalogue.h"
#include "crm/centre/frmactivitycentre.h"
#include "crm/centre/frmassignemail.h"
#include "crm/crmsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

namespace {

using crm::TfrmActivityCentre;
using crm::TfrmAssignEmail;

// Turns the event loop over several times, because handling one event can queue another, such as a
// refresh followed by a repaint. Each round handles what is pending and then waits 5 ms with the
// loop still running, so the default of six rounds takes about 30 ms at least and settle(2) about
// 10 ms.
void settle(int Rounds = 6)
{
    for (int i = 0; i < Rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

// The type at that place of the list, chosen with the keyboard.
void chooseType(TfrmAssignEmail *Dialog, int Place)
{
    Dialog->cbxType->setFocus();
    // Home goes to the first entry whatever was chosen before, also when nothing was (index -1).
    // Place is therefore the number of Down presses counted from entry 0: place 3 is Home and then
    // Down three times.
    QTest::keyClick(Dialog->cbxType, Qt::Key_Home);
    for (int i = 0; i < Place; ++i)
        QTest::keyClick(Dialog->cbxType, Qt::Key_Down);
    settle(2);
}

// Replaces the box's content by key presses, so that the box reacts as it does to a user's typing
// and not to a value set from code.
void typeValue(TfrmAssignEmail *Dialog, const QString &Text)
{
    Dialog->edtValue->setFocus();
    Dialog->edtValue->selectAll();
    // The old text is deleted by a key of its own because keyClicks sends nothing for an empty
    // Text. Without this key the "blank value" case would leave the earlier value standing, merely
    // selected.
    QTest::keyClick(Dialog->edtValue, Qt::Key_Delete);
    QTest::keyClicks(Dialog->edtValue, Text);
    settle(2);
}

// The button's face, clicked as the user clicks it (not its arrow).
void clickButton(TfrmAssignEmail *Dialog)
{
    QToolButton *b = Dialog->btnAssign;
    // A quarter of the way across and halfway down: on a button 80 wide and 24 high that is the
    // point (20, 12), well to the left of the arrow section. A press on the arrow would open the
    // menu and not run the button's command.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 4, b->height() / 2));
    settle(2);
}

// Hidden actions are skipped, so the result is what a user could pick in the dialog's present
// mode, in menu order.
QStringList menuEntries(const TfrmAssignEmail *Dialog)
{
    QStringList shown;
    for (QAction *a : Dialog->pmnuAssign->actions())
        if (a->isVisible())
            shown << a->text();
    return shown;
}

// Places in the type list for chooseType, counted from 0. They must follow the order that
// EachTypeTakesTheLookupOfItsRecords checks: Customer is first, Sales Order fourth.
const int kPlaceCustomer = 0;
const int kPlaceSalesOrder = 3;

// Each test starts from five logged e-mails. 9001, 9002 and 9003 are filed nowhere, 9005 is filed
// under Harbour Marine, and 9004 under that customer's invoice INV1, which is why the customer's
// list is expected to hold both 9005 and 9004.
class AssignEmailTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // The select is run for its side effect. RDB$DATABASE has exactly one row, so the function
        // is called once, and a USER_SESSION variable belongs to the connection, so it outlasts
        // the transaction that set it.
        db::selectValue(*core::dmModule()->IBDatabase,
                        QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'TVN_USERNAME', 'ADMIN') "
                                       "from RDB$DATABASE"),
                        {}, core::dmModule()->ReadTransaction);
        exec(QStringLiteral("update OPCENTRERULES set ACTIVITYDAYSBACK = 90"));
        for (const char *c : {"Harbour Marine", "Quay Cafe"})
            addCustomer(QLatin1String(c));
        // The date is bound relative to today, as are those of the e-mails, so the rows have the
        // same age on whichever day the test runs.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICEDATE, INVOICEORCREDIT, "
                            "INVOICESTATUS) values ('INV1', 'Harbour Marine', :D, 'Invoice', 'Printed')"),
             {{QStringLiteral("D"), QDate::currentDate().addDays(-3)}});
        // Newest first in the lists: 9005, 9002, 9004, 9001, 9003.
        email("9001", "Offer", 2);
        email("9002", "Hull survey", 1);
        email("9003", "Old thread", 3);
        // 9002 and 9004 are both one day old, so the time decides between them: 9002 has the
        // default 09:00 and 9004 has 08:00, which puts 9002 first in a list with the newest on
        // top.
        email("9004", "Invoice query", 1, "Sales Invoice", "INV1", QTime(8, 0));
        email("9005", "Booking", 0, "Customer", "Harbour Marine");
        refreshReads();
        // The settings object is shared with code outside this test, so its value is kept before
        // it is cleared, and TearDown puts it back. Clearing first would keep an empty value and
        // lose the real one.
        m_defaultType = crm::crmSettings().DefaultOCCompanyType;
        crm::crmSettings().DefaultOCCompanyType.clear();
    }

    void TearDown() override
    {
        crm::crmSettings().DefaultOCCompanyType = m_defaultType;
        CrmTest::TearDown();
    }

    // Logs one e-mail. Leaving out Type and Value stores SQL nulls, not empty strings, and that is
    // the state the tests call unassigned. At matters only for the order among e-mails of the same
    // day.
    void email(const char *Id, const char *Subject, int DaysAgo, const char *Type = nullptr,
               const char *Value = nullptr, QTime At = QTime(9, 0))
    {
        exec(QStringLiteral("insert into EMAILLOG (EMAILID, EMAILSUBJECT, EMAILFROMADDRESS, EMAILTIMESTAMP, "
                            "EMAILTYPE, EMAILVALUE) values (:I, :S, 'skipper@harbour.example', :D, :T, :V)"),
             {{QStringLiteral("I"), QLatin1String(Id)},
              {QStringLiteral("S"), QLatin1String(Subject)},
              {QStringLiteral("D"), QDateTime(QDate::currentDate().addDays(-DaysAgo), At)},
              {QStringLiteral("T"), Type ? QVariant(QLatin1String(Type)) : QVariant()},
              {QStringLiteral("V"), Value ? QVariant(QLatin1String(Value)) : QVariant()}});
    }

    // EMAILTYPE and EMAILVALUE of the e-mail as committed, "null" for nulls.
    QString filedUnder(const char *Id) const
    {
        const QVariantMap id{{QStringLiteral("I"), QLatin1String(Id)}};
        // Null and the empty string must stay distinct here. An un-assignment that wrote two empty
        // strings would read "/" and fail against the expected "null/null".
        const auto text = [](const QVariant &v) { return v.isNull() ? QStringLiteral("null") : v.toString(); };
        return text(committed(QStringLiteral("select EMAILTYPE from EMAILLOG where EMAILID = :I"), id)) + QLatin1Char('/')
               + text(committed(QStringLiteral("select EMAILVALUE from EMAILLOG where EMAILID = :I"), id));
    }

    // Shows the centre and finds its window among the visible top-level widgets, since the show
    // routine's call yields no pointer here. The result is null when none is visible, so callers
    // assert on it before use.
    static TfrmActivityCentre *open()
    {
        crm::ShowActivityCentre();
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmActivityCentre *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // The centre's list of a company type (and a customer), refreshed.
    static void showList(TfrmActivityCentre *f, const QString &CompanyType, const QString &Company = QString())
    {
        // findText gives -1 for a type the box does not offer, and setting that index leaves the
        // box with no choice. The text passed must therefore be spelt as the box spells it.
        f->cbxCompanyType->setCurrentIndex(f->cbxCompanyType->findText(CompanyType));
        settle();
        // A list that belongs to no company, such as "Un-Assigned Emails", is asked for without a
        // name. For the others the name is typed and confirmed with Enter, and only after the
        // change of type has settled.
        if (!Company.isEmpty()) {
            f->edtCompanyName->setFocus();
            QTest::keyClicks(f->edtCompanyName, Company);
            QTest::keyClick(f->edtCompanyName, Qt::Key_Return);
            settle();
        }
        QTest::keyClick(f->DBViewActivityList, Qt::Key_F5);
        settle();
    }

    // Gives the ids of the e-mail rows in list order and passes over activities of other types. An
    // inactive data set gives an empty list, which a test cannot tell from a list without e-mails.
    static QStringList listedEmails(TfrmActivityCentre *f)
    {
        QStringList ids;
        db::SqlDataSet *rows = f->qryActivityList_;
        if (!rows->isActive())
            return ids;
        // Rows not fetched yet have to be brought in before the loop runs up to recordCount.
        rows->fetchAll();
        for (int r = 0; r < rows->recordCount(); ++r)
            if (rows->valueAt(r, QStringLiteral("ACTIVITYTYPE")).toString().trimmed() == QLatin1String("Email"))
                ids << rows->valueAt(r, QStringLiteral("UNIQUEID")).toString().trimmed();
        return ids;
    }

    static QString currentId(TfrmActivityCentre *f)
    {
        return f->currentValue(QStringLiteral("UNIQUEID")).toString().trimmed();
    }

    // The e-mail's row clicked as a user clicks it.
    static void clickEmail(TfrmActivityCentre *f, const QString &Id)
    {
        db::SqlDataSet *list = f->qryActivityList_;
        ASSERT_TRUE(list->isActive());
        // -1 means not found, and the loop stops at the first match. The ASSERTs below end only
        // this helper: the failure is recorded, but the calling test goes on.
        int row = -1;
        for (int r = 0; r < list->recordCount() && row < 0; ++r)
            if (list->valueAt(r, QStringLiteral("UNIQUEID")).toString().trimmed() == Id)
                row = r;
        ASSERT_GE(row, 0) << "no e-mail " << Id.toStdString();
        ui::TGridDBTableView *view = f->DBViewActivityList;
        // The record's index in the data set is used as the row of the view's model, which holds
        // as long as the view shows the records in the data set's order.
        const QModelIndex at = view->model()->index(row, 1);
        // A row scrolled out of sight has a rectangle outside the viewport, and a click at its
        // centre would miss it.
        view->scrollTo(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        settle();
        // Confirms that the click really moved the centre's current row and that the command is
        // now on offer, which runCommand relies on.
        ASSERT_EQ(currentId(f), Id);
        ASSERT_TRUE(f->acAssignEmail->isVisible());
    }

    // The list pop-up's assignment command, the dialog handled by Handle.
    void runCommand(TfrmActivityCentre *f, std::function<void(TfrmAssignEmail *)> Handle)
    {
        // The handler is set up before the command is triggered, because the modal dialog keeps
        // trigger() from returning until it is closed. For the same reason Handle must end the
        // dialog itself, and the locals it captures by reference are still alive while it runs.
        whenModal([Handle](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmAssignEmail *>(modal);
            ASSERT_NE(dialog, nullptr) << "no assignment dialog";
            Handle(dialog);
        });
        // A disabled action ignores trigger(), so without this check no dialog would open and the
        // handler would wait for nothing.
        ASSERT_TRUE(f->acAssignEmail->isVisible() && f->acAssignEmail->isEnabled());
        f->acAssignEmail->trigger();
        settle();
        // The window system gives the centre the keyboard back.
        activate(f);
    }

    QString m_defaultType;
};

// The ten types in their order, each with the lookup of its records.
TEST_F(AssignEmailTest, EachTypeTakesTheLookupOfItsRecords)
{
    // The rows stand in the dialog's order, because the index of a row is also the place handed to
    // chooseType.
    const struct {
        const char *type;
        int lookup;
        const char *table;
    } cases[] = {
        {"Customer", 1015, "CUSTOMERMASTER"},        {"Supplier", 1001, "SUPPLIERMASTER"},
        {"Sales Invoice", 1095, "SALESINVOICEHEADER"}, {"Sales Order", 1092, "SALESHEADER"},
        {"Job Order", 1075, "JOBHEADER"},            {"Customer Payment", 1183, "CUSTOMERPAYMENTS"},
        {"Customer Deposit", 1090, "CUSTOMERDEPOSITS"}, {"Purchase Order", 1085, "PURCHASEHEADER"},
        {"Purchase Invoice", 1184, "PURCHASEINVOICES"}, {"Call Ticket", 1130, "CALLNOTES"},
    };
    TfrmAssignEmail dialog;
    dialog.show();
    settle();
    QStringList offered;
    for (int i = 0; i < dialog.cbxType->count(); ++i)
        offered << dialog.cbxType->itemText(i);
    QStringList words;
    for (const auto &c : cases)
        words << QLatin1String(c.type);
    // The function and the combo box are each compared with the same words, order included, so
    // neither can gain, lose or move a type without the other.
    EXPECT_EQ(crm::EmailAssignmentTypes(), words);
    EXPECT_EQ(offered, words);
    for (int place = 0; place < int(std::size(cases)); ++place) {
        const auto &c = cases[place];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(crm::EmailAssignmentLookup(QLatin1String(c.type)), c.lookup);
        // An assertion, since the entry is dereferenced on the next line. It ties the number to a
        // table: 1015 must not merely be returned for "Customer", it must be the catalogue's
        // lookup on CUSTOMERMASTER.
        const common::LookupEntry *entry = common::FindLookupEntry(c.lookup);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->TableName, QLatin1String(c.table));
        chooseType(&dialog, place);
        EXPECT_EQ(dialog.type(), QLatin1String(c.type));
        // The value box carries the lookup number as its tag, so choosing a type has to change the
        // tag along with type().
        EXPECT_EQ(dialog.edtValue->tag(), c.lookup);
    }
    // 0 stands for no lookup. Matching is by exact spelling: "Customer" gives 1015, "customer"
    // gives 0.
    EXPECT_EQ(crm::EmailAssignmentLookup(QStringLiteral("Invoice")), 0);
    EXPECT_EQ(crm::EmailAssignmentLookup(QStringLiteral("customer")), 0);
}

// Assign mode offers "Assign" alone; re-assign mode "Re-Assign" and
// "Un-Assign" with the assignment shown. A stored type the list does not
// hold is shown and kept, and the value box keeps its lookup.
TEST_F(AssignEmailTest, TheModesOfferTheirCommands)
{
    {
        TfrmAssignEmail dialog;
        dialog.setAssignment(QString(), QString(), false);
        dialog.show();
        settle();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Email Assignment"));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        const QRect area = dialog.screen()->availableGeometry();
        // The horizontal and vertical distances are added, so being 2 pixels off each way still
        // passes. The slack takes up the rounding when a frame of odd size is centred.
        EXPECT_LE((dialog.frameGeometry().center() - area.center()).manhattanLength(), 4);
        EXPECT_FALSE(dialog.reassignMode());
        EXPECT_EQ(dialog.btnAssign->text(), QStringLiteral("Assign"));
        EXPECT_EQ(menuEntries(&dialog), QStringList{"Assign"});
        EXPECT_EQ(dialog.cbxType->currentIndex(), -1);
        EXPECT_TRUE(dialog.value().isEmpty());
    }
    {
        TfrmAssignEmail dialog;
        dialog.setAssignment(QStringLiteral("Sales Order"), QStringLiteral("SO1"), true);
        dialog.show();
        settle();
        EXPECT_TRUE(dialog.reassignMode());
        EXPECT_EQ(dialog.btnAssign->text(), QStringLiteral("Re-Assign"));
        EXPECT_EQ(menuEntries(&dialog), (QStringList{"Re-Assign", "Un-Assign"}));
        EXPECT_EQ(dialog.cbxType->currentText(), QStringLiteral("Sales Order"));
        EXPECT_EQ(dialog.edtValue->text(), QStringLiteral("SO1"));
        EXPECT_EQ(dialog.edtValue->tag(), 1092);
        // "Un-Assign" ends the dialog with the e-mail unassigned, the menu
        // back in assign mode.
        dialog.acUnAssign->trigger();
        // Un-assigning also ends in Accepted, so the result code alone does not tell it from an
        // assignment: the caller has to look at assigned() as well.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.assigned());
        EXPECT_FALSE(dialog.reassignMode());
        EXPECT_EQ(menuEntries(&dialog), QStringList{"Assign"});
    }
    {
        TfrmAssignEmail dialog;
        dialog.setAssignment(QStringLiteral("Invoice"), QStringLiteral("INV1"), true);
        dialog.show();
        settle();
        EXPECT_EQ(dialog.cbxType->currentIndex(), -1);
        EXPECT_EQ(dialog.cbxType->placeholderText(), QStringLiteral("Invoice"));
        EXPECT_EQ(dialog.type(), QStringLiteral("Invoice"));
        EXPECT_EQ(dialog.edtValue->tag(), 0);
        // Accepted without touching anything. The type has no lookup to check the value against,
        // and the stored pair comes back unchanged instead of being refused.
        clickButton(&dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.assigned());
        EXPECT_EQ(dialog.type(), QStringLiteral("Invoice"));
        EXPECT_EQ(dialog.value(), QStringLiteral("INV1"));
    }
}

// The value box's button opens the pick list of the type chosen.
TEST_F(AssignEmailTest, TheValueButtonPicksARecordOfTheType)
{
    TfrmAssignEmail dialog;
    dialog.setAssignment(QString(), QString(), false);
    dialog.show();
    settle();
    chooseType(&dialog, kPlaceCustomer);
    // The choice is prepared before the button is clicked, because the pick list opens during that
    // click. The title checked afterwards shows that the list was the one for customers.
    pickRowHolding(QStringLiteral("Quay Cafe"));
    dialog.edtValue->clickButton(0);
    settle();
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Customer"));
    EXPECT_EQ(dialog.edtValue->text(), QStringLiteral("Quay Cafe"));
    clickButton(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.type(), QStringLiteral("Customer"));
    EXPECT_EQ(dialog.value(), QStringLiteral("Quay Cafe"));
}

// A command without a type or a value, or with a value that names no
// record of the type, does nothing: the dialog stays with the typing, and
// closed then, nothing is written.
TEST_F(AssignEmailTest, AnIncompleteAssignmentKeepsTheDialogAndWritesNothing)
{
    // A null message marks a refusal that shows nothing. "Harbor Marine" is one letter short of an
    // existing customer, so a near match must be refused like any unknown name.
    const struct {
        const char *name;
        int place; // -1: no type chosen
        const char *value;
        const char *message;
    } cases[] = {
        {"blank value", kPlaceSalesOrder, "", nullptr},
        {"no such order", kPlaceSalesOrder, "SO-404", "Sorry - This Sales Order does not exist"},
        {"no such customer", kPlaceCustomer, "Harbor Marine", "Sorry - This Customer does not exist"},
        {"no type", -1, "Harbour Marine", nullptr},
    };
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    showList(f, QStringLiteral("Un-Assigned Emails"));
    clickEmail(f, QStringLiteral("9001"));
    // All cases use the same centre and the row clicked once above. That works because each case
    // has to leave the row, the caption and the stored e-mail as they were, which the checks at
    // the end of the loop confirm.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::clearShownMessages();
        bool stayed = false;
        QString kept;
        runCommand(f, [&](TfrmAssignEmail *d) {
            if (c.place >= 0)
                chooseType(d, c.place);
            typeValue(d, QLatin1String(c.value));
            clickButton(d);
            // The first menu entry is the same assignment by its other route, so each case is
            // refused twice, and a case with a message must show it twice.
            d->pmnuAssign->actions().first()->trigger();
            settle(2);
            // Read while the dialog is still open, since it is gone when runCommand returns.
            // Escape then closes it and lets the command finish.
            stayed = d->isVisible();
            kept = d->edtValue->text();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(kept, QLatin1String(c.value));
        // Each of the two commands says why; closing says nothing more.
        const auto shown = ui::shownMessages();
        ASSERT_EQ(shown.size(), c.message ? 2 : 0);
        // With a null message the assertion above has already required an empty list, so the body
        // never builds a string from a null pointer.
        for (const auto &m : shown)
            EXPECT_EQ(m.text, QLatin1String(c.message));
        EXPECT_EQ(filedUnder("9001"), QStringLiteral("null/null"));
        EXPECT_EQ(f->acAssignEmail->text(), QStringLiteral("Assign Email"));
        EXPECT_EQ(currentId(f), QStringLiteral("9001"));
    }
}

// Filed from "Un-Assigned Emails" under a customer typed into the dialog,
// the e-mail leaves that list and joins the customer's.
TEST_F(AssignEmailTest, AnUnassignedEmailIsFiledUnderACustomer)
{
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    showList(f, QStringLiteral("Un-Assigned Emails"));
    // Ages of one, two and three days give this order. 9004 and 9005 are absent because they are
    // filed.
    ASSERT_EQ(listedEmails(f), (QStringList{"9002", "9001", "9003"}));
    clickEmail(f, QStringLiteral("9001"));
    EXPECT_EQ(f->acAssignEmail->text(), QStringLiteral("Assign Email"));
    bool assignMode = false;
    // The question marks make the later isEmpty checks fail if the handler never ran.
    QString typeShown = QStringLiteral("?"), valueShown = QStringLiteral("?");
    runCommand(f, [&](TfrmAssignEmail *d) {
        assignMode = !d->reassignMode() && d->btnAssign->text() == QLatin1String("Assign");
        typeShown = d->cbxType->currentText();
        valueShown = d->edtValue->text();
        chooseType(d, kPlaceCustomer);
        typeValue(d, QStringLiteral("Harbour Marine"));
        clickButton(d);
    });
    EXPECT_TRUE(assignMode);
    EXPECT_TRUE(typeShown.isEmpty());
    EXPECT_TRUE(valueShown.isEmpty());
    EXPECT_EQ(filedUnder("9001"), QStringLiteral("Customer/Harbour Marine"));
    // No F5 lies between the command and this check, so the command itself must have refreshed the
    // list.
    EXPECT_EQ(listedEmails(f), (QStringList{"9002", "9003"}));

    showList(f, QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    EXPECT_TRUE(listedEmails(f).contains(QStringLiteral("9001")));
}

// Re-filed on the customer's list, the e-mail stays the current row and the
// command says "Un-Assign Email"; run again it opens on the assignment, and
// "Un-Assign" writes nulls: the e-mail is back under "Un-Assigned Emails".
TEST_F(AssignEmailTest, ReassignedOnTheSameRowThenUnassigned)
{
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    showList(f, QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    // 9005 is filed under the customer directly, 9004 only by way of the customer's invoice.
    ASSERT_EQ(listedEmails(f), (QStringList{"9005", "9004"}));
    clickEmail(f, QStringLiteral("9004"));
    // The e-mail filed under the invoice is offered as it stands: the
    // dialog's mode follows the command's caption.
    const bool wasAssign = f->acAssignEmail->text() == QLatin1String("Assign Email");
    bool modeFollows = false;
    runCommand(f, [&](TfrmAssignEmail *d) {
        // Either caption is accepted, but the dialog has to agree with it: after "Assign Email" it
        // opens in assign mode with no type chosen, otherwise in re-assign mode on Sales Invoice
        // and INV1.
        modeFollows = wasAssign ? !d->reassignMode() && d->cbxType->currentIndex() < 0
                                : d->reassignMode() && d->type() == QLatin1String("Sales Invoice")
                                      && d->value() == QLatin1String("INV1");
        chooseType(d, kPlaceCustomer);
        typeValue(d, QStringLiteral("Harbour Marine"));
        clickButton(d);
    });
    EXPECT_TRUE(modeFollows);
    EXPECT_EQ(filedUnder("9004"), QStringLiteral("Customer/Harbour Marine"));
    EXPECT_EQ(listedEmails(f), (QStringList{"9005", "9004"}));
    // 9004 is the second row, so a refresh that fell back to the first row would show 9005 here.
    EXPECT_EQ(currentId(f), QStringLiteral("9004"));
    EXPECT_EQ(f->acAssignEmail->text(), QStringLiteral("Un-Assign Email"));

    QString typeShown, valueShown, buttonShown;
    runCommand(f, [&](TfrmAssignEmail *d) {
        typeShown = d->cbxType->currentText();
        valueShown = d->edtValue->text();
        buttonShown = d->btnAssign->text();
        d->acUnAssign->trigger();
    });
    EXPECT_EQ(typeShown, QStringLiteral("Customer"));
    EXPECT_EQ(valueShown, QStringLiteral("Harbour Marine"));
    EXPECT_EQ(buttonShown, QStringLiteral("Re-Assign"));
    EXPECT_EQ(filedUnder("9004"), QStringLiteral("null/null"));
    EXPECT_EQ(listedEmails(f), QStringList{"9005"});

    showList(f, QStringLiteral("Un-Assigned Emails"));
    EXPECT_TRUE(listedEmails(f).contains(QStringLiteral("9004")));
}

// Closed without a command: no choice, nothing written, the command and the
// row as they were.
TEST_F(AssignEmailTest, ClosingTheDialogChoosesNothing)
{
    TfrmActivityCentre *f = open();
    ASSERT_NE(f, nullptr);
    showList(f, QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    clickEmail(f, QStringLiteral("9005"));
    const QString caption = f->acAssignEmail->text();
    // A QPointer turns null when its object is deleted, so it can be examined after the dialog has
    // gone, where a plain pointer would dangle.
    QPointer<TfrmAssignEmail> shown;
    runCommand(f, [&](TfrmAssignEmail *d) {
        shown = d;
        // Type and value are complete and name an existing customer. Only the closing, and not a
        // missing or unknown value, can be the reason that nothing is written.
        chooseType(d, kPlaceCustomer);
        typeValue(d, QStringLiteral("Quay Cafe"));
        d->close();
    });
    settle();
    EXPECT_TRUE(shown.isNull()); // released after use
    EXPECT_EQ(filedUnder("9005"), QStringLiteral("Customer/Harbour Marine"));
    EXPECT_EQ(f->acAssignEmail->text(), caption);
    EXPECT_EQ(currentId(f), QStringLiteral("9005"));

    // The three variables go in with values of their own, so that the checks after the refused
    // call show that none of them was overwritten.
    QString type = QStringLiteral("Customer"), value = QStringLiteral("Quay Cafe");
    bool assigned = true;
    whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_FALSE(crm::SelectEmailAssignment(type, value, assigned));
    EXPECT_EQ(type, QStringLiteral("Customer"));
    EXPECT_EQ(value, QStringLiteral("Quay Cafe"));
    EXPECT_TRUE(assigned);
}

} // namespace
