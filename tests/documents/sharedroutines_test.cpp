// The small shared routines that screens, the main window and scripts
// call: actions and forms by name, the workstation's names, purchasing
// look-ups and default order types, document folders, touch pads, key
// strokes, reserved user names, and the writes that commit at once.
#include "core/coretest.h"

#include "common/documentfolders.h"
#include "common/lookuptest.h"
#include "core/actiondispatch.h"
#include "core/desktophost.h"
#include "core/fieldlookups.h"
#include "core/keystrokes.h"
#include "core/login.h"
#include "core/runstate.h"
#include "core/workstation.h"
#include "crm/assets/customerassetrules.h"
#include "crm/centre/activityactions.h"
#include "documents/documentservices.h"
#include "platform/os/shell.h"
#include "platform/ui/actions.h"
#include "purchasing/receiptservices.h"
#include "sales/frmneworder.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

using coretest::CoreTest;
using lookuptest::onNextModal;

// Each case starts from a fresh company database with a data module connected to it, seeds the
// rows it needs through exec and then calls the free functions under test. Those functions get no
// connection and no user name as arguments, so the cases steer them from outside: by table rows,
// by fields of core::run(), by environment variables, or by widgets that carry a given name.
// Results are read from return values, out parameters, captured dialogs and events, the disk, or a
// separate look into the database.
class SharedRoutinesTest : public CoreTest {
protected:
    // The base SetUp has to run first. The ASSERT stops a case here when the connection failed,
    // because gtest skips the body after a fatal failure in SetUp, and the collected message texts
    // go into the output to tell why.
    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::freshCompanyDatabase();
        dm = createFor(company);
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    }

    // Statements run through the program's own attachment, each committed.
    void exec(const QStringList &statements)
    {
        // One transaction per statement means that each row is committed before the next statement
        // runs, so code reading in a transaction of its own can see the seeded data.
        for (const QString &sql : statements) {
            try {
                db::runInOwnTransaction(*dm->IBDatabase,
                                        [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, {}, &t); });
            } catch (const std::exception &) {
                // The failure names the statement and the messages shown so far. The exception is
                // then passed on, so that no case goes on with half of its rows in place.
                ADD_FAILURE() << sql.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
                throw;
            }
        }
    }

    // Kept for valueFrom, which reads the database by this name and not through dm.
    QString company;
    core::TdmModule *dm = nullptr;
};

// --- actions and forms by name

// A command found by category and caption runs only when both match as
// written; a disabled one never runs by name; captions by name.
TEST_F(SharedRoutinesTest, MainActionsRunOnlyOnAnExactMatchAndWhileEnabled)
{
    // The counting handler shows whether the command really ran, apart from what the call returns.
    ui::TAction *orders = dm->MainActions->find(QStringLiteral("acSalesOrders"));
    ASSERT_NE(orders, nullptr);
    int ran = 0;
    orders->setHandler([&] { ++ran; });

    // Each of these two calls differs from the real names only in the case of one part: first the
    // caption, then the category. If either part were compared without regard to case, ran would
    // no longer be 0.
    EXPECT_FALSE(core::ExecuteMainAction(QStringLiteral("Sales"), QStringLiteral("sales orders")));
    EXPECT_FALSE(core::ExecuteMainAction(QStringLiteral("sales"), QStringLiteral("Sales Orders")));
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(core::ExecuteMainAction(QStringLiteral("Sales"), QStringLiteral("Sales Orders")));
    EXPECT_EQ(ran, 1);

    // The name is right both times, so the refusal can only come from the enabled state: ran stays
    // at 1 while disabled and goes to 2 once the action is enabled again.
    orders->setEnabled(false);
    EXPECT_FALSE(core::ExecuteActionByName(QStringLiteral("acSalesOrders")));
    EXPECT_EQ(ran, 1);
    orders->setEnabled(true);
    EXPECT_TRUE(core::ExecuteActionByName(QStringLiteral("acSalesOrders")));
    EXPECT_EQ(ran, 2);

    EXPECT_EQ(core::GetActionCaptionByName(QStringLiteral("acSalesOrders")), QStringLiteral("Sales Orders"));
    // An unknown name gives an empty caption, not an error.
    EXPECT_EQ(core::GetActionCaptionByName(QStringLiteral("acNoSuchCommand")), QString());
}

// A workflow object's reference goes to the main window's editor of
// workflow objects; without a main window nothing happens.
TEST_F(SharedRoutinesTest, WorkflowObjectsAreEditedOnTheMainWindow)
{
    // A recording host: edited is the only thing looked at, and the other overrides merely answer
    // true.
    struct Desktop final : core::DesktopHost {
        QStringList edited;
        bool SaveDesktopTiles() override { return true; }
        bool ReloadDesktopTiles() override { return true; }
        bool LoadTiles(bool) override { return true; }
        bool RecordAssignedEntry(QAction *) override { return true; }
        bool CloseDesktopViews() override { return true; }
        bool SetDesktopTabs() override { return true; }
        bool GenerateWorkflowButtons() override { return true; }
        bool EditFlexObject(const QString &Reference) override
        {
            edited << Reference;
            return true;
        }
    } desktop;
    // The host installed before is remembered and put back at the end, because desktop is a local
    // object and its pointer must not stay installed after the case.
    core::DesktopHost *before = core::installedDesktopHost();
    core::installDesktopHost(&desktop);
    // The host is already installed here, so an empty list shows that the missing main window is
    // what holds the reference back.
    core::EditWorkflowObject(QStringLiteral("Action=acItems"));
    EXPECT_TRUE(desktop.edited.isEmpty());
    {
        // The main window lives only for this block. Both calls pass the same text, so the single
        // entry expected at the end also proves that the first call was dropped and not delivered
        // late.
        core::TfrmMain main;
        core::EditWorkflowObject(QStringLiteral("Action=acItems"));
    }
    core::installDesktopHost(before);
    EXPECT_EQ(desktop.edited, QStringList{QStringLiteral("Action=acItems")});
}

// A hidden form is closed and answers false; a minimised one comes back to
// its normal state in front and answers true; no form answers false. The
// till counts as open by its form's name alone.
TEST_F(SharedRoutinesTest, FormsByNameAreClosedOrBroughtForward)
{
    // Counts close requests without swallowing them: returning false lets the widget handle the
    // event as usual.
    struct CloseCounter : QObject {
        int closes = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Close)
                ++closes;
            return false;
        }
    };
    EXPECT_FALSE(core::ShowFormByName(QStringLiteral("frmNoSuchForm")));
    EXPECT_FALSE(core::IsPOSScreenOpen());

    // This widget is never shown, yet it is found by its object name. The close count proves that
    // it was really closed, since invisible is what it was to begin with.
    QWidget hidden;
    hidden.setObjectName(QStringLiteral("frmHiddenOne"));
    CloseCounter counter;
    hidden.installEventFilter(&counter);
    EXPECT_FALSE(core::ShowFormByName(QStringLiteral("frmHiddenOne")));
    EXPECT_EQ(counter.closes, 1);
    EXPECT_FALSE(hidden.isVisible());

    // A second window takes the activation below, so frmPOS has to win it back and cannot pass by
    // being active already.
    QWidget other;
    other.setObjectName(QStringLiteral("frmOther"));
    other.show();
    QWidget pos;
    pos.setObjectName(QStringLiteral("frmPOS"));
    pos.showMinimized();
    // Lets the minimising take effect before the state is asked for. The till counts as open even
    // while minimised.
    QApplication::processEvents();
    EXPECT_TRUE(core::IsPOSScreenOpen());
    other.activateWindow();
    EXPECT_TRUE(core::ShowFormByName(QStringLiteral("frmPOS")));
    EXPECT_FALSE(pos.isMinimized());
    EXPECT_TRUE(pos.isVisible());
    // Window activation arrives through the event loop, so the check retries until it happens or
    // times out.
    QTRY_COMPARE(QApplication::activeWindow(), &pos);
}

// --- the workstation's names

// The client name of a terminal-server session, class 10 only.
TEST_F(SharedRoutinesTest, RemoteClientNameIsTheSessionsClientName)
{
    // The variable belongs to the whole process, so its value is saved for the end. wasSet is kept
    // apart because qgetenv gives an empty array both for an unset variable and for an empty one.
    const QByteArray saved = qgetenv("CLIENTNAME");
    const bool wasSet = qEnvironmentVariableIsSet("CLIENTNAME");
    struct Case {
        const char *clientName; // nullptr: unset
        int infoClass;
        const char *expected;
    };
    // Blanks around the name are cut off and the rest is put in capitals, so " thin-07 " gives
    // "THIN-07". Unset, empty and all-blank values give "UNKNOWN", and so does a good name when
    // the class is 1.
    const Case cases[] = {
        {nullptr, 10, "UNKNOWN"},
        {"", 10, "UNKNOWN"},
        {"   ", 10, "UNKNOWN"},
        {" thin-07 ", 10, "THIN-07"},
        {"thin-07", 1, "UNKNOWN"},
    };
    for (const Case &c : cases) {
        if (c.clientName)
            qputenv("CLIENTNAME", c.clientName);
        else
            qunsetenv("CLIENTNAME");
        EXPECT_EQ(core::GetRemoteClientName(c.infoClass), QLatin1String(c.expected))
            << (c.clientName ? c.clientName : "(unset)") << " class " << c.infoClass;
    }
    // The station's name: the client's when there is one, else this computer's.
    qputenv("CLIENTNAME", " thin-07 ");
    // The argument decides whether the client name is looked at: with false the computer's own
    // name comes back although CLIENTNAME is still set. With true and no client name the answer
    // falls back to the computer's name, so "UNKNOWN" never shows up as a station name here.
    EXPECT_EQ(core::GetWorkstationName(true), QStringLiteral("THIN-07"));
    EXPECT_EQ(core::GetWorkstationName(false), QSysInfo::machineHostName());
    qunsetenv("CLIENTNAME");
    EXPECT_EQ(core::GetWorkstationName(true), QSysInfo::machineHostName());
    // The variable is unset at this point, which is already right if it was unset before the case.
    if (wasSet)
        qputenv("CLIENTNAME", saved);
}

// "Browse for Computer": the name chosen (at most 260 characters), blank
// when cancelled.
TEST_F(SharedRoutinesTest, BrowseForComputerGivesTheNameOrBlank)
{
    // Has to be called before BrowseForComputer, which does not return until its modal dialog is
    // closed. The inner lambda holds typed and accept by value, because it runs after answer
    // itself has returned.
    const auto answer = [](const QString &typed, bool accept) {
        onNextModal([typed, accept](QWidget *dialog) {
            auto *prompt = qobject_cast<QInputDialog *>(dialog);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Browse for Computer"));
            auto *edit = prompt->findChild<QLineEdit *>();
            ASSERT_NE(edit, nullptr);
            // Clears whatever the prompt offers, so that the result consists of the typed keys
            // alone.
            edit->clear();
            QTest::keyClicks(edit, typed);
            if (accept)
                prompt->accept();
            else
                prompt->reject();
        });
    };
    // A start value that is neither blank nor a typed name shows that the parameter is
    // overwritten.
    QString name = QStringLiteral("left over");
    answer(QStringLiteral("WS-07"), true);
    core::BrowseForComputer(name);
    EXPECT_EQ(name, QStringLiteral("WS-07"));

    // name still holds "WS-07" from the first round, so the blank result shows that cancelling
    // empties it and does not just leave it alone.
    answer(QStringLiteral("WS-08"), false);
    core::BrowseForComputer(name);
    EXPECT_EQ(name, QString());

    // Of 300 characters typed, the first 260 are kept; the long name is shortened, not refused.
    answer(QString(300, QLatin1Char('x')), true);
    core::BrowseForComputer(name);
    EXPECT_EQ(name, QString(260, QLatin1Char('x')));
}

// --- purchasing look-ups and default order types

// The only type of its table, whatever the rule; otherwise the rule's
// default; with no single rules row the type stays as it was.
TEST_F(SharedRoutinesTest, DefaultOrderTypes)
{
    struct Case {
        const char *what;
        QStringList types;
        bool rulesRow;
        const char *rule;
        const char *expected; // from the start value "KEPT"
    };
    // With LOCAL as the only type, the rule's IMPORT is ignored. With two types the rule decides,
    // and an empty rule gives an empty type. Without a rules row nothing is assigned, so "KEPT"
    // survives.
    const QList<Case> cases = {
        {"two types, empty default", {"LOCAL", "IMPORT"}, true, "", ""},
        {"two types, a default", {"LOCAL", "IMPORT"}, true, "IMPORT", "IMPORT"},
        {"one type, another default", {"LOCAL"}, true, "IMPORT", "LOCAL"},
        {"two types, no rules row", {"LOCAL", "IMPORT"}, false, "IMPORT", "KEPT"},
    };
    for (const Case &c : cases) {
        // Both tables are emptied first, so that neither the rows of a fresh company nor those of
        // the case before count towards the number of types or rules rows.
        QStringList sql{QStringLiteral("delete from PURCHASETYPES"), QStringLiteral("delete from PURCHASERULES")};
        for (const QString &t : c.types)
            sql << QStringLiteral("insert into PURCHASETYPES (ORDERTYPE) values ('%1')").arg(t);
        if (c.rulesRow)
            sql << QStringLiteral("insert into PURCHASERULES (DEFAULTPURCHASETYPE) values ('%1')")
                       .arg(QLatin1String(c.rule));
        exec(sql);
        // Set anew for each case. A value that no row contains tells "left untouched" (KEPT) from
        // "set to an empty default".
        QString type = QStringLiteral("KEPT");
        documents::GetDefaultPurchaseType(type);
        EXPECT_EQ(type, QLatin1String(c.expected)) << c.what;
    }

    // The sales side follows the same rule: COUNTER is the only type left, so it wins over the
    // default DELIVERY in the rules.
    exec({QStringLiteral("delete from SALESTYPES"), QStringLiteral("update SALESRULES set DEFAULTSALESTYPE='DELIVERY'"),
          QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE) "
                         "values ('COUNTER', 'Automatic', 'Open', 'Counter')")});
    EXPECT_EQ(documents::GetDefaultSalesType(), QStringLiteral("COUNTER"));
    // The new sales order offers it.
    QString offered;
    // Set up before the call, since the dialog is modal. It reads the type before anything is
    // typed and then rejects the dialog, which lets AskNewSalesOrder return.
    onNextModal([&offered](QWidget *dialog) {
        auto *d = qobject_cast<sales::TfrmNewOrder *>(dialog);
        ASSERT_NE(d, nullptr);
        offered = d->edtType->text();
        d->reject();
    });
    sales::NewOrderAnswers answers;
    sales::AskNewSalesOrder(QString(), QString(), answers);
    EXPECT_EQ(offered, QStringLiteral("COUNTER"));
}

TEST_F(SharedRoutinesTest, PurchasingLookups)
{
    // The rows are chosen as near misses: receipt 71 has a line but nothing received, the two
    // catalogues hold different codes, and neither P1 nor P2 has the status Open.
    exec({QStringLiteral("insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, LINENUMBER, RECEIPTQTY) values (71, 10, 0)"),
          QStringLiteral("insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, LINENUMBER, RECEIPTQTY) values (72, 10, 0)"),
          QStringLiteral("insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, LINENUMBER, RECEIPTQTY) values (72, 20, 3)"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, STDBUYPRICE) values (5, 'bolt-m8', 4.25)"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, STDBUYPRICE) values (6, 'NUT-M8', 0.40)"),
          QStringLiteral("insert into PURCHASESHIPMENTCHARGES (SHIPMENTNUMBER, CHARGENUMBER, CHARGECODE, "
                         "CHARGEAMOUNT, CHARGECAPTION) values (31, 1, 'FREIGHT', 120, 'Sea Cargo')"),
          QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERSTATUS) values ('P1', 'ACME', 'Receipts')"),
          QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERSTATUS) values ('P2', 'BOLTS', 'Closed')"),
          QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERSTATUS) values ('P3', 'BOLTS', 'Open')")});

    // Receipts: none without lines, none with only a quantity of 0.
    EXPECT_FALSE(purchasing::ReceiptHasReceivedLines(70));
    // The line exists, so it is the quantity that counts and not the presence of a line.
    EXPECT_FALSE(purchasing::ReceiptHasReceivedLines(71));
    // One line with 3 received is enough, although the other line of receipt 72 has 0.
    EXPECT_TRUE(purchasing::ReceiptHasReceivedLines(72));

    // The catalogue code matched without regard to case, in its own catalogue.
    EXPECT_EQ(documents::GetCatalogueStdBuyPrice(QStringLiteral("BOLT-M8"), 5), db::Money(425, 2));
    // The code is spelled as stored but belongs to catalogue 5, so catalogue 6 gives a price of
    // zero. In the check before, Money(425, 2) is the stored 4.25.
    EXPECT_EQ(documents::GetCatalogueStdBuyPrice(QStringLiteral("bolt-m8"), 6), db::Money(0));

    EXPECT_EQ(documents::GetShipmentChargeCaption(31, 1), QStringLiteral("Sea Cargo"));
    // Shipment 31 exists but has no charge 2; the caption is then empty.
    EXPECT_EQ(documents::GetShipmentChargeCaption(31, 2), QString());

    // Only "Open" counts as an open order.
    EXPECT_FALSE(documents::SupplierHasOpenPurchaseOrder(QStringLiteral("ACME")));
    // BOLTS has the closed P2 and the open P3, and a single open order is enough. ACME's only
    // order has the status Receipts, so it does not count.
    EXPECT_TRUE(documents::SupplierHasOpenPurchaseOrder(QStringLiteral("BOLTS")));
    // A supplier without orders gives false, not an error.
    EXPECT_FALSE(documents::SupplierHasOpenPurchaseOrder(QStringLiteral("NOBODY")));
}

// --- document folders

TEST_F(SharedRoutinesTest, DocumentFolders)
{
    // All folders are made below this temporary directory, which is removed when root goes out of
    // scope.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Both settings matter: the number switches document folders on and the path is the root they
    // hang from.
    exec({QStringLiteral("update GENERALRULES set JOBANDASSEMBLYFOLDERS=1, FOLDERPATH='%1'").arg(root.path())});
    // The path is built from the root, the kind with "-Docs", and the reference without the
    // characters "/" and ":". So "A/B:C" becomes "ABC", and a slash in a reference does not open a
    // further level. The result ends with a slash.
    const QString customerFolder = root.path() + QStringLiteral("/Customer-Docs/ABC/");

    QString folder = QStringLiteral("left over");
    // While the folder is not on disk the answer is blank, and the old text in the parameter is
    // cleared.
    common::GetDocumentFolder(QStringLiteral("Customer"), QStringLiteral("A/B:C"), false, folder);
    EXPECT_EQ(folder, QString()) << "not made yet";

    EXPECT_TRUE(common::ForceDocumentFolder(QStringLiteral("Customer"), QStringLiteral("A/B:C"), false));
    EXPECT_TRUE(QFileInfo(customerFolder).isDir());
    common::GetDocumentFolder(QStringLiteral("Customer"), QStringLiteral("A/B:C"), false, folder);
    EXPECT_EQ(folder, customerFolder);

    // A kind outside the list only with Force.
    EXPECT_FALSE(common::ForceDocumentFolder(QStringLiteral("Quote"), QStringLiteral("Q1"), false));
    // A refused kind leaves no trace on disk, not even the folder above the record's own.
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/Quote-Docs")));
    EXPECT_TRUE(common::ForceDocumentFolder(QStringLiteral("Quote"), QStringLiteral("Q1"), true));
    // The folder exists by now, yet the look-up stays blank without Force: the flag is needed for
    // reading as well as for making when the kind is outside the list.
    common::GetDocumentFolder(QStringLiteral("Quote"), QStringLiteral("Q1"), false, folder);
    EXPECT_EQ(folder, QString());
    common::GetDocumentFolder(QStringLiteral("Quote"), QStringLiteral("Q1"), true, folder);
    EXPECT_EQ(folder, root.path() + QStringLiteral("/Quote-Docs/Q1/"));

    // A record's folder that is a link to a folder elsewhere is there.
    QTemporaryDir elsewhere;
    // QFile::link does not create the directory above the link, so Job-Docs has to be there first.
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/Job-Docs")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), root.path() + QStringLiteral("/Job-Docs/J1")));
    // The answer is the path through the link, not that of its target, so callers keep seeing the
    // usual place below the root.
    common::GetDocumentFolder(QStringLiteral("Job"), QStringLiteral("J1"), false, folder);
    EXPECT_EQ(folder, root.path() + QStringLiteral("/Job-Docs/J1/"));

    // Folders off: nothing, even with Force.
    exec({QStringLiteral("update GENERALRULES set JOBANDASSEMBLYFOLDERS=0")});
    EXPECT_FALSE(common::ForceDocumentFolder(QStringLiteral("Customer"), QStringLiteral("NEW1"), true));
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/Customer-Docs/NEW1")));
    // The ABC folder made above is still on disk, so the blank answer comes from the switch and
    // not from a missing folder.
    common::GetDocumentFolder(QStringLiteral("Customer"), QStringLiteral("A/B:C"), true, folder);
    EXPECT_EQ(folder, QString());
}

// --- small utilities

TEST_F(SharedRoutinesTest, ReportingIsNoDatabaseUserName)
{
    const QString refusal = QStringLiteral("You cannot use \"Reporting\" as a Database Username");
    // The name is refused in whatever case it is written, with the same text each time. The
    // message is compared too, hence the try block in place of a plain EXPECT_THROW.
    for (const char *name : {"REPORTING", "reporting", "Reporting"}) {
        try {
            core::CheckDatabaseUserName(QLatin1String(name));
            ADD_FAILURE() << name << " accepted";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), refusal) << name;
        }
    }
    // Only the whole name is refused: a longer name that starts with it, one with a leading blank
    // and an empty one pass.
    for (const char *name : {"reportinguser", "ADMIN", " reporting", ""})
        EXPECT_NO_THROW(core::CheckDatabaseUserName(QLatin1String(name))) << name;
}

// The user's own file exactly as stored; only the rules' default expanded.
TEST_F(SharedRoutinesTest, TouchPadFiles)
{
    // The current user decides which TOUCHPADS rows apply, and it is switched to BEN further down
    // to read the same rows from the other side.
    core::run().CurrentUserName = QStringLiteral("ANNA");
    // Each user has a row for one screen only, so every user shows both paths: a file of their own
    // and the fallback to the rules.
    exec({QStringLiteral("update SALESRULES set TOUCHPADFILENAME='{AppPath}/sales.tpd'"),
          QStringLiteral("update PURCHASERULES set TOUCHPADFILENAME='{AppPath}/buy.tpd'"),
          QStringLiteral("insert into TOUCHPADS (USERNAME, ORDERSCREEN, TOUCHPADFILENAME) "
                         "values ('ANNA', 'Sales Orders', '{AppPath}/mine.tpd')"),
          QStringLiteral("insert into TOUCHPADS (USERNAME, ORDERSCREEN, TOUCHPADFILENAME) "
                         "values ('BEN', 'Purchase Orders', '/pads/ben.tpd')")});
    const QString appPath = core::run().AppPath;
    // The expected names below rely on this. "{AppPath}/buy.tpd" must become the path plus
    // "buy.tpd" with one slash between them, not two.
    ASSERT_TRUE(appPath.endsWith(QLatin1Char('/')));
    // The kind "Sales" finds the row stored for "Sales Orders", in either case of writing. The
    // placeholder stays in the answer because the user's own text is not expanded.
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("Sales")), QStringLiteral("{AppPath}/mine.tpd"));
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("sales")), QStringLiteral("{AppPath}/mine.tpd"));
    // ANNA has no row for purchase orders, so the purchasing rules supply the file, with the
    // placeholder filled in.
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("Purchasing")), appPath + QStringLiteral("buy.tpd"));
    // Kinds with neither a row nor a default here give an empty name.
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("Jobs")), QString());
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("Quotes")), QString());
    core::run().CurrentUserName = QStringLiteral("BEN");
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("Sales")), appPath + QStringLiteral("sales.tpd"));
    EXPECT_EQ(documents::GetTouchpadFileName(QStringLiteral("Purchasing")), QStringLiteral("/pads/ben.tpd"));
}

// Key strokes reach the focused widget: modifiers pressed Ctrl, Shift, Alt
// and released the other way round.
TEST_F(SharedRoutinesTest, KeyStrokesReachTheFocusedWidget)
{
    // Writes down each key press and release in order of arrival. It returns false throughout so
    // that the editor still gets the keys, which the typing check at the end depends on.
    struct Recorder : QObject {
        QStringList events;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
                return false;
            auto *k = static_cast<QKeyEvent *>(e);
            QString name = QKeySequence(k->key()).toString();
            // Modifiers are named by hand, so the expected lists do not depend on the text
            // QKeySequence gives for a modifier key on its own.
            if (k->key() == Qt::Key_Control)
                name = QStringLiteral("Ctrl");
            else if (k->key() == Qt::Key_Shift)
                name = QStringLiteral("Shift");
            else if (k->key() == Qt::Key_Alt)
                name = QStringLiteral("Alt");
            // The mark tells the keypad's Enter and digits from those of the main keyboard.
            if (k->modifiers() & Qt::KeypadModifier)
                name += QStringLiteral("(keypad)");
            events << name + (e->type() == QEvent::KeyPress ? QStringLiteral(" down") : QStringLiteral(" up"));
            return false;
        }
    };
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // Strokes go to whatever has the focus, so nothing may be sent before the editor really has
    // it.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    Recorder recorder;
    edit->installEventFilter(&recorder);

    struct Case {
        int virtualKey, shiftState;
        bool extended;
        QStringList expected;
    };
    // The shift state is a sum: 1 for Shift, 2 for Alt, 4 for Ctrl. So 5 is Ctrl with Shift and 6
    // is Ctrl with Alt. The extended flag turns the same key 0x0D from Return into the keypad's
    // Enter, while 0x61 is a keypad digit without it.
    const QList<Case> cases = {
        {0x74, 5, false, {"Ctrl down", "Shift down", "F5 down", "F5 up", "Shift up", "Ctrl up"}},
        {0x74, 6, false, {"Ctrl down", "Alt down", "F5 down", "F5 up", "Alt up", "Ctrl up"}},
        {0x0D, 0, false, {"Return down", "Return up"}},
        {0x0D, 0, true, {"Enter(keypad) down", "Enter(keypad) up"}},
        {0x61, 0, false, {"1(keypad) down", "1(keypad) up"}},
    };
    for (const Case &c : cases) {
        recorder.events.clear();
        EXPECT_TRUE(core::SendKeyStroke(c.virtualKey, c.shiftState, c.extended));
        // Delivers any strokes still waiting in the event queue before the record is compared.
        QApplication::processEvents();
        EXPECT_EQ(recorder.events, c.expected) << c.virtualKey << " " << c.shiftState;
    }
    // An unknown virtual key sends nothing.
    recorder.events.clear();
    EXPECT_FALSE(core::SendKeyStroke(0xFF, 0, false));
    QApplication::processEvents();
    EXPECT_TRUE(recorder.events.isEmpty());

    // Letters type into the editor, Shift making capitals.
    edit->clear();
    // 0x41 with Shift types "A", 0x42 without it "b", and 0x33 the digit "3".
    core::SendKeyStroke(0x41, 1, false);
    core::SendKeyStroke(0x42, 0, false);
    core::SendKeyStroke(0x33, 0, false);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("Ab3"));
}

// The routines that commit at once: another workstation sees the change
// before the caller commits anything of its own.
TEST_F(SharedRoutinesTest, WritesOfTheirOwnAreVisibleToAnotherAttachmentAtOnce)
{
    exec({QStringLiteral("insert into NOTESHISTORYMASTER (SYSUNIQUEID, PRIORITYNOTE) values (880001, 0)"),
          QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTASSETNUMBER, CUSTASSETDESCRIPTION) "
                         "values ('PUMP-1', 'A1', 'Bilge pump')")});
    // Work of the caller's own stays pending meanwhile.
    db::Transaction *write = dm->WriteTransaction;
    write->ensureStarted();
    db::execSql(*dm->IBDatabase, QStringLiteral("insert into NOTESHISTORYMASTER (SYSUNIQUEID) values (880002)"), {},
                write);

    EXPECT_TRUE(crm::SetNotePriority(880001, true));
    // Read through valueFrom and not through dm, so only committed data can show up.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select PRIORITYNOTE from NOTESHISTORYMASTER where SYSUNIQUEID=880001"))
                  .toInt(),
              1);
    // No note has this number, and the answer says so.
    EXPECT_FALSE(crm::SetNotePriority(880099, true));

    // PUMP-1 is the source and PUMP-2 the new name. The description is looked up under the new
    // name, so it must have been copied and committed.
    crm::CopyCustomerAsset(QStringLiteral("PUMP-2"), QStringLiteral("A2"), QStringLiteral("PUMP-1"), false);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select CUSTASSETDESCRIPTION from CUSTOMERASSETMASTER "
                                                "where CUSTASSETNAME='PUMP-2'"))
                  .toString(),
              QStringLiteral("Bilge pump"));

    // The pending row is still unseen, so both routines worked in transactions apart from the
    // caller's.
    EXPECT_FALSE(valueFrom(company, QStringLiteral("select 1 from NOTESHISTORYMASTER where SYSUNIQUEID=880002")).isValid());
    // Drops the probe row and ends the transaction before the fixture is taken down.
    write->rollback();
}

} // namespace
