// The desktop functions through real scripts: the progress form cancelled
// with Escape, menu actions run by category and caption (and refused where
// the user has no right), programs and files run, keys typed into a focused
// editor, the open forms and their components, a grid's filtered rows and
// the job calendar's captions.
#include "scripttest.h"
#include "core/frmworking.h"
#include "core/progress.h"
#include "core/userrights.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "sales/frmsalesorders.h"
#include "scripting/functions/scriptfunctions.h"
#include "scripting/host/dmscripter.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture on a company database, with the program path pointed at the
// test's own directory and desktop opening replaced by a recorder. The progress form, the screens
// and the run state belong to the whole program, not to the fixture, so TearDown has to put the
// windows away by hand.
class DesktopFunctionsTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The trailing slash matters: a script writes '{AppPath}notes.txt' with no separator of
        // its own, and the test expects that to name programDir + "/notes.txt".
        core::run().AppPath = programDir + QLatin1Char('/');
        // Answers true, as if the desktop had opened the document, so no viewer starts during a
        // test. The lambda holds this fixture's address, so it may not stay installed after the
        // fixture has gone.
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // Drops the lambda that points at this fixture before the fixture is destroyed; otherwise
        // a later open would append to a dead list. The windows go next, while what the base class
        // set up is still there for their destructors.
        os::setDesktopOpener({});
        core::HideProgress();
        closeScreens();
        CompanyTest::TearDown();
    }

    // Runs the script; what it puts in API_STRING_OUT comes back.
    QString run(const QString &text, bool expectSuccess = true)
    {
        // Messages pile up in a program-wide list. Clearing them first means that messageTexts()
        // after a call speaks of this script alone, which the exact comparisons in the tests
        // depend on.
        ui::clearShownMessages();
        QString status, position;
        const bool ran = scripting::RunGeneralScript(QStringLiteral("Desk"), text, false, status, position);
        // EXPECT, not ASSERT, because GoogleTest's ASSERT macros return without a value and this
        // method returns a string. A script that fails unexpectedly prints the messages it showed.
        EXPECT_EQ(ran, expectSuccess) << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    }

    // The title must match to the letter and the window must be visible, so a screen that exists
    // but is hidden counts as closed.
    static bool screenOpen(const QString &Caption)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == Caption)
                return true;
        return false;
    }
    static bool jobOrdersOpen() { return screenOpen(QStringLiteral("Job Orders")); }

    // A screen's windows go with it: only those still there are deleted.
    // Deleted, not closed: a change left pending asks nothing.
    static void closeScreens()
    {
        // The windows are collected first and deleted afterwards. Deleting one can take another in
        // the list along as its child; that QPointer then reads null, and deleting null does
        // nothing.
        QList<QPointer<QWidget>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (QStringList({"Job Orders", "Sales Orders", "Drag & Drop Items"}).contains(w->windowTitle()))
                screens << w;
        for (const QPointer<QWidget> &w : screens)
            delete w.data();
    }

    // Filled by the opener installed in SetUp, in the order of the calls. It starts empty in each
    // test because GoogleTest builds a new fixture for each one.
    QList<QUrl> opened;
};

// Every key event the focused editor gets, as "Shift+B down".
class KeyRecorder : public QObject {
public:
    QStringList presses;
    // Returns false on all paths, so the watched editor still receives what is recorded here and
    // its text changes as usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // Pressing Shift before B is a key press of its own. Skipping bare modifiers leaves one
        // entry, "Shift+B", where there would otherwise be two.
        if (k->key() == Qt::Key_Shift || k->key() == Qt::Key_Control || k->key() == Qt::Key_Alt)
            return false;
        // The name comes from the key code, not from the typed text, so a small a and a capital
        // both read "A" and only the Shift prefix tells them apart.
        QString name = QKeySequence(k->key()).toString();
        // Ctrl is prepended before Shift, so a press with both reads "Shift+Ctrl+X"; expected
        // lists have to use that order.
        if (k->modifiers() & Qt::ControlModifier)
            name.prepend(QStringLiteral("Ctrl+"));
        if (k->modifiers() & Qt::ShiftModifier)
            name.prepend(QStringLiteral("Shift+"));
        presses << name;
        return false;
    }
};

TEST_F(DesktopFunctionsTest, EscapeCancelsTheProgressAndTheLoopStops)
{
    // Escape reaches the form while the script's loop lets the program work.
    QString captionShown;
    // The script runs on this same thread, so the timer can fire only when UpdateProgress lets
    // events through. Without that the Escape would never be sent and the script would answer
    // 'went on'.
    QTimer escape;
    escape.setInterval(20);
    QObject::connect(&escape, &QTimer::timeout, [&] {
        // The first ticks may come before the form is up; they return and leave the timer running
        // for another try.
        core::TfrmWorking *form = core::WorkingForm();
        if (!form || !form->isVisible())
            return;
        // Stopped before the key is sent, so Escape is pressed once even if handling it lets
        // further events in. The caption is read first as well, because Escape replaces it with
        // the cancelling text.
        escape.stop();
        captionShown = form->pnlCaption->text();
        QTest::keyClick(form, Qt::Key_Escape);
    });
    escape.start();
    // The bound of 2000000 passes ends the loop even when no cancel arrives, so a broken Escape
    // shows as a wrong answer, not as a test that hangs.
    EXPECT_EQ(run(QStringLiteral("var i: Integer; Going: Boolean;\n"
                                 "begin\n"
                                 "  ShowProgress('Posting', 100, True);\n"
                                 "  Going := True; i := 0;\n"
                                 "  while Going and (i < 2000000) do begin\n"
                                 "    Going := UpdateProgress(5); i := i + 1;\n"
                                 "  end;\n"
                                 "  if Going then API_STRING_OUT := 'went on' else API_STRING_OUT := 'stopped';\n"
                                 "end.")),
              QStringLiteral("stopped"));
    // The third argument of ShowProgress, True here, adds the hint about ESC. The later 'Sorting'
    // caption belongs to a form opened with False and has the two leading blanks but no hint.
    EXPECT_EQ(captionShown, QStringLiteral("  Posting (ESC to Cancel)"));
    // The script never called EndProgress, so the cancelled form is still there to be examined.
    // ASSERT stops the test before the next lines would go through a null pointer.
    ASSERT_NE(core::WorkingForm(), nullptr);
    EXPECT_EQ(core::WorkingForm()->pnlCaption->text(), QStringLiteral("  Cancelling... please wait"));
    // UpdateProgress sets the position and does not add to it: however many passes the loop made
    // with 5, the bar stands at 5.
    EXPECT_EQ(core::WorkingForm()->pb->value(), 5);

    // The caption and the end; then without a form nothing goes wrong.
    run(QStringLiteral("begin\n"
                       "  ShowProgress('Counting', 70000, False);\n"
                       "  UpdateProgressCaption('Sorting');\n"
                       "end."));
    ASSERT_NE(core::WorkingForm(), nullptr);
    EXPECT_EQ(core::WorkingForm()->pnlCaption->text(), QStringLiteral("  Sorting"));
    // 70000 is beyond a word: the bar runs to 70000 - 65536.
    EXPECT_EQ(core::WorkingForm()->pb->maximum(), 70000 - 65536);
    // The first EndProgress removes the form, and the second one and both updates then run with
    // none. run() expects success, so a script error in any of these calls fails the test.
    run(QStringLiteral("begin EndProgress; EndProgress; UpdateProgress(3); UpdateProgressCaption('x'); end."));
    EXPECT_EQ(core::WorkingForm(), nullptr);

    // An automation call shows nothing and goes on.
    core::run().AutomationCallActive = true;
    // The answer 'on' shows that UpdateProgress returns True although no form was made, so a loop
    // written like the one above would keep going under automation.
    EXPECT_EQ(run(QStringLiteral("begin\n"
                                 "  ShowProgress('Posting', 100, True); ShowWaiting('Wait');\n"
                                 "  if UpdateProgress(1) then API_STRING_OUT := 'on';\n"
                                 "  RunSystemAction('Jobs', 'Job Orders');\n"
                                 "end.")),
              QStringLiteral("on"));
    // The flag sits in the shared run state and would silence the windows of whatever runs next.
    // The EXPECT above does not leave the test when it fails, so this line is still reached.
    core::run().AutomationCallActive = false;
    EXPECT_EQ(core::WorkingForm(), nullptr);
    EXPECT_FALSE(jobOrdersOpen());
}

TEST_F(DesktopFunctionsTest, SystemActionsByExactCaptionAndOnlyWithTheRight)
{
    // The caption as stored, letter case too.
    run(QStringLiteral("begin RunSystemAction('Jobs', 'job orders'); RunSystemAction('jobs', 'Job Orders'); end."));
    // Both calls differ from the stored names in letter case only, one in the caption and one in
    // the category. Neither opens the screen, yet the script succeeds: an unmatched name is no
    // script error.
    EXPECT_FALSE(jobOrdersOpen());

    // The third argument is a wait in milliseconds. The clock starts before the script, so a call
    // that returned without waiting would show less than 500.
    QElapsedTimer clock;
    clock.start();
    run(QStringLiteral("begin RunSystemAction('Jobs', 'Job Orders', 500); end."));
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_TRUE(jobOrdersOpen());
    // The mark of a script's call does not stay on the action.
    EXPECT_EQ(dm->MainActions->find(QStringLiteral("acJobOrders"))->tag(), 0);
    closeScreens();
    // Confirms the screen is gone; a window left over here would make the later check for a
    // refused action fail for the wrong reason.
    ASSERT_FALSE(jobOrdersOpen());

    // Ampersands as the captions store them: doubled where the menu shows
    // one.
    run(QStringLiteral("begin RunSystemAction('Inventory', 'Drag & Drop Items'); end."));
    // The window title has a single ampersand in both checks. Only the caption handed to the
    // script changes, so 'Drag & Drop Items' finds no action and 'Drag && Drop Items' does.
    EXPECT_FALSE(screenOpen(QStringLiteral("Drag & Drop Items")));
    run(QStringLiteral("begin RunSystemAction('Inventory', 'Drag && Drop Items'); end."));
    EXPECT_TRUE(screenOpen(QStringLiteral("Drag & Drop Items")));
    closeScreens();

    // A user without the right: the action is disabled, nothing opens.
    core::run().CurrentUserName = QStringLiteral("CLERK");
    core::run().IsAdministrator = false;
    // The rights list names acSalesOrders alone, which leaves acJobOrders disabled. The ASSERT
    // below proves that first, so the missing window can be put down to the right and not to a
    // wrong caption.
    core::ApplyUserActionRights(QStringLiteral("acSalesOrders"));
    ASSERT_FALSE(dm->MainActions->find(QStringLiteral("acJobOrders"))->isEnabled());
    run(QStringLiteral("begin RunSystemAction('Jobs', 'Job Orders'); end."));
    EXPECT_FALSE(jobOrdersOpen());
}

TEST_F(DesktopFunctionsTest, KeysReachTheFocusedEditor)
{
    // A window on the stack owns the editor and the layout. The object names given here are the
    // ones the last script of this test reads back.
    QWidget window;
    window.setObjectName(QStringLiteral("frmProbe"));
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edtNotes"));
    new QVBoxLayout(&window);
    window.layout()->addWidget(edit);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // Activation and focus may arrive later through the event loop, so this waits for them. Keys
    // sent before the editor has the focus would go elsewhere.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    KeyRecorder recorder;
    edit->installEventFilter(&recorder);

    run(QStringLiteral("begin SendStringToControl('aB1=!'); end."));
    // Lets keys that are still queued reach the editor before the recorder and the text are
    // compared.
    QApplication::processEvents();
    // The '!' arrives as Shift with the 1 key, a US layout. The text check on the next line is
    // separate: it shows that each event also carried the right character.
    EXPECT_EQ(recorder.presses, QStringList({"A", "Shift+B", "1", "=", "Shift+1"}));
    EXPECT_EQ(edit->text(), QStringLiteral("aB1=!"));

    // More of the list's characters, and a capital with Shift.
    edit->clear();
    recorder.presses.clear();
    run(QStringLiteral("begin SendStringToControl('x:_.Q'); end."));
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("x:_.Q"));

    // The modifier's name is matched without regard to case, as 'ctrl' and 'SHIFT' show, but an
    // unknown one such as 'Control' sends nothing at all instead of the bare key. Codes 13 and 65
    // arrive as Return and A.
    struct Case {
        const char *call;
        QStringList presses;
    } cases[] = {
        {"SendVirtualKey(13, 'ctrl')", {"Ctrl+Return"}},
        {"SendVirtualKey(13, 'Control')", {}},
        {"SendVirtualKey(65, 'SHIFT')", {"Shift+A"}},
        {"SendVirtualKey(13)", {"Return"}},
    };
    for (const Case &c : cases) {
        // Only the record is emptied, not the editor: the Shift+A case adds a capital A to
        // 'x:_.Q', and the script after the loop expects 'x:_.QA'.
        recorder.presses.clear();
        run(QStringLiteral("begin %1; end.").arg(QLatin1String(c.call)));
        QApplication::processEvents();
        EXPECT_EQ(recorder.presses, c.presses) << c.call;
    }

    // The active form's components and its focused control (Shift+A
    // typed a capital).
    EXPECT_EQ(run(QStringLiteral("var E: TEdit;\n"
                                 "begin\n"
                                 "  if ActiveFormFindComponent('NoSuch') = nil then API_STRING_OUT := 'nil';\n"
                                 "  E := ActiveFormFindComponent('EDTNOTES');\n"
                                 "  API_STRING_OUT := API_STRING_OUT + ',' + E.Text;\n"
                                 "  API_STRING_OUT := API_STRING_OUT + ',' + GetActiveControl.Name;\n"
                                 "  API_STRING_OUT := API_STRING_OUT + ',' + GetActiveForm.Name;\n"
                                 "end.")),
              QStringLiteral("nil,x:_.QA,edtNotes,frmProbe"));
}

TEST_F(DesktopFunctionsTest, RunOpensFilesAndStartsProgramsWithArguments)
{
    run(QStringLiteral("begin Run('{AppPath}missing.pdf'); end."));
    // A file that cannot be opened is reported by a message while the script itself still
    // succeeds, so run() keeps its default expectation here.
    EXPECT_EQ(messageTexts(), QStringList({"File not found, make sure the file path is correct."}));
    run(QStringLiteral("begin Run('setup.exe /q'); end."));
    EXPECT_EQ(messageTexts(),
              QStringList({"There is no application associated with the given filename extension."}));
    run(QStringLiteral("begin Run(''); end."));
    EXPECT_TRUE(messageTexts().isEmpty());
    // Covers all three runs above: neither the missing file, nor the program, nor the empty name
    // reached the desktop opener.
    EXPECT_TRUE(opened.isEmpty());

    // A document that exists goes to the desktop.
    writeFile(QStringLiteral("notes.txt"), "hello");
    run(QStringLiteral("begin Run('{AppPath}notes.txt'); end."));
    // ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), programDir + QStringLiteral("/notes.txt"));

    // A shell script gets its arguments as a list: quotes keep one whole,
    // and nothing in them is read as a command.
    writeFile(QStringLiteral("args.sh"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    // args.sh writes each argument it receives on a line of its own into args.txt beside itself,
    // so this file shows exactly how Run split the command.
    const QString out = programDir + QStringLiteral("/args.txt");
    // This file must never appear. If a shell read the first case's text, the semicolon would end
    // one command and touch would create it.
    const QString pwned = programDir + QStringLiteral("/pwned");
    // Quotes group words and the rest splits at blanks, so the first case gives three arguments.
    // Without quotes 'my file.txt' stays one argument, and False as the second parameter splits it
    // into 'my' and 'file.txt'.
    struct Case {
        const char *call;
        QStringList arguments;
    } cases[] = {
        {"Run('{AppPath}args.sh \"a b\" c;touch %1')", {"a b", "c;touch", "%1"}},
        {"Run('{AppPath}args.sh my file.txt')", {"my file.txt"}},
        {"Run('{AppPath}args.sh my file.txt', False)", {"my", "file.txt"}},
    };
    for (const Case &c : cases) {
        // The output of the case before would satisfy the wait below at once, so it is removed
        // first.
        QFile::remove(out);
        // The inner arg() puts the path into the call, and the outer one puts the finished call
        // into the script.
        run(QStringLiteral("begin %1; end.").arg(QString::fromLatin1(c.call).arg(pwned)));
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The program runs on after the script has returned. The shell creates args.txt empty
        // before the loop writes to it, so existence alone is not enough and the size is checked
        // too. The short wait after it leaves time for the remaining lines.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out) && QFileInfo(out).size() > 0; }, 10000)) << c.call;
        QTest::qWait(50);
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList expected;
        for (const QString &a : c.arguments)
            expected << QString(a).replace(QStringLiteral("%1"), pwned);
        EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected) << c.call;
    }
    EXPECT_FALSE(QFile::exists(pwned));
}

TEST_F(DesktopFunctionsTest, FormsAndComponentsByNameAndCaption)
{
    QDialog form;
    form.setObjectName(QStringLiteral("frmSalesOrders"));
    form.setWindowTitle(QStringLiteral("Sales Orders"));
    auto *pages = new QTabWidget(&form);
    pages->setObjectName(QStringLiteral("pcMaster"));
    pages->addTab(new QWidget, QStringLiteral("List"));
    pages->addTab(new QWidget, QStringLiteral("Detail"));
    pages->addTab(new QWidget, QStringLiteral("Notes"));
    // The third page, index 2, so that the real answer differs from the 0 given for nil and for a
    // component that is not a tab control.
    pages->setCurrentIndex(2);
    auto *label = new QLabel(&form);
    label->setObjectName(QStringLiteral("lblTotal"));
    form.show();

    // Read the answer from left to right: an unknown component and a nil form both give nil;
    // component names ignore case, so 'PCMASTER' finds pcMaster; the tab index is 2, then 0 for
    // nil and 0 for the label. Form captions and form names are case-sensitive, hence the two nils
    // before the exact caption finds the form.
    EXPECT_EQ(run(QStringLiteral("var F: TForm;\n"
                                 "begin\n"
                                 "  F := GetFormByName('frmSalesOrders');\n"
                                 "  if GetFormComponent(F, 'NoSuch') = nil then API_STRING_OUT := 'nil';\n"
                                 "  if GetFormComponent(nil, 'pcMaster') = nil then API_STRING_OUT := API_STRING_OUT + ',nil';\n"
                                 "  API_STRING_OUT := API_STRING_OUT + ',' + GetFormComponent(F, 'PCMASTER').Name;\n"
                                 "  API_STRING_OUT := API_STRING_OUT + ',' + IntToStr(GetActiveTabIndex(GetFormComponent(F, 'pcMaster')));\n"
                                 "  API_STRING_OUT := API_STRING_OUT + ',' + IntToStr(GetActiveTabIndex(nil));\n"
                                 "  API_STRING_OUT := API_STRING_OUT + ',' + IntToStr(GetActiveTabIndex(GetFormComponent(F, 'lblTotal')));\n"
                                 "  if GetFormByCaption('sales orders') = nil then API_STRING_OUT := API_STRING_OUT + ',nil';\n"
                                 "  if GetFormByName('FRMSALESORDERS') = nil then API_STRING_OUT := API_STRING_OUT + ',nil';\n"
                                 "  API_STRING_OUT := API_STRING_OUT + ',' + GetFormByCaption('Sales Orders').Name;\n"
                                 "end.")),
              QStringLiteral("nil,nil,pcMaster,2,0,0,nil,nil,frmSalesOrders"));

    // CloseScreen closes the form of that exact caption only, through its
    // own close handling.
    int closes = 0;
    // Counts Close events. Merely hiding the form would also make it invisible but sends no such
    // event, so the count of 1 shows that CloseScreen went through close handling. The filter
    // returns false and lets the event go on to the form.
    struct CloseCounter : QObject {
        int *count;
        explicit CloseCounter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Close)
                ++*count;
            return false;
        }
    } counter(&closes);
    form.installEventFilter(&counter);
    run(QStringLiteral("begin CloseScreen('sales orders'); end."));
    EXPECT_TRUE(form.isVisible());
    run(QStringLiteral("begin CloseScreen('Sales Orders'); end."));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(closes, 1);
}

TEST_F(DesktopFunctionsTest, GridFilteredRecordsGivesTheRowsTheGridShows)
{
    // Declared before the form, so that it is destroyed after the grid view that reads from it.
    db::MemTable rows;
    rows.addField(QStringLiteral("LINECODE"), db::FieldType::VarChar, 20);
    rows.addField(QStringLiteral("QTY"), db::FieldType::Integer);
    rows.open();
    // NUT-M8 appears twice with different quantities, 2 and 4, so the QTY column can show which
    // rows came through where the code alone could not.
    for (const auto &[code, qty] : {std::pair{"BOLT-M8", 1}, std::pair{"NUT-M8", 2}, std::pair{"WASHER-M8", 3},
                                    std::pair{"NUT-M8", 4}}) {
        rows.append();
        rows.fieldByName(QStringLiteral("LINECODE")).setValue(QLatin1String(code));
        rows.fieldByName(QStringLiteral("QTY")).setValue(qty);
        rows.post();
    }
    QWidget form;
    form.setObjectName(QStringLiteral("frmSalesOrders"));
    auto *view = new ui::TGridDBTableView(QStringLiteral("DBViewLines"), &form);
    view->gridMode = false;
    view->addColumn(QStringLiteral("LINECODE"), QStringLiteral("Code"));
    view->addColumn(QStringLiteral("QTY"), QStringLiteral("Qty"));
    view->setDataSet(&rows);
    view->optionsChanged();
    new QVBoxLayout(&form);
    form.layout()->addWidget(view);
    form.show();
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());

    // The user filters the lines to NUT-M8.
    auto *filter = view->findChild<QLineEdit *>(QStringLiteral("fltLINECODE"));
    ASSERT_NE(filter, nullptr);
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("NUT-M8"));
    QTest::keyClick(filter, Qt::Key_Return);
    QCoreApplication::processEvents();

    // Values come in row order, joined by CR LF with none after the last, and duplicates are kept:
    // two matching rows give NUT-M8 twice.
    EXPECT_EQ(run(QStringLiteral("begin API_STRING_OUT := GridFilteredRecords('lines', 'LINECODE'); end.")),
              QStringLiteral("NUT-M8\r\nNUT-M8"));
    EXPECT_EQ(run(QStringLiteral("begin API_STRING_OUT := GridFilteredRecords('lines', 'QTY'); end.")),
              QStringLiteral("2\r\n4"));
    // "LIST" is the list grid, which this form has not; an unknown field.
    EXPECT_EQ(run(QStringLiteral("begin API_STRING_OUT := 'x' + GridFilteredRecords('List', 'LINECODE'); end.")),
              QStringLiteral("x"));
    // The 'x' in front separates an empty answer from a script that never got as far as setting
    // its output.
    EXPECT_EQ(run(QStringLiteral("begin API_STRING_OUT := 'x' + GridFilteredRecords('lines', 'NOSUCH'); end.")),
              QStringLiteral("x"));
}

TEST_F(DesktopFunctionsTest, TheOrderScreensFilteredLinesAndItsSavePromptOnClose)
{
    execOn(company,
           {QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('HARBOUR')"),
            QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERSTYLE) "
                           "values ('SO7', 'HARBOUR', 'Open', 'Delivery')")});
    // Line numbers run 10, 20, 30, 40 with quantities 1 to 4, so the two NUT-M8 lines are 20 and
    // 40, the numbers expected from the filtered grid further down.
    int lineNo = 0;
    for (const char *code : {"BOLT-M8", "NUT-M8", "WASHER-M8", "NUT-M8"}) {
        lineNo += 10;
        execOn(company, {QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                        "LINEDESCRIPTION, LINEUNIT, ORDERQTY, LINESTATUS) values ('SO7', %1, "
                                        "'Descriptor Code', '%2', 'Line', 'EA', %3, 'Open')")
                             .arg(lineNo)
                             .arg(QLatin1String(code))
                             .arg(lineNo / 10)});
    }
    // Commits the read transaction if one is running, so that the screen's reading starts after
    // the inserts above.
    if (dm->ReadTransaction->inTransaction())
        dm->ReadTransaction->commitRetaining();

    sales::ShowSalesOrder(QStringLiteral("SO7"));
    // A QPointer, because closing the screen may delete it; the check after CloseScreen accepts a
    // deleted screen as well as a hidden one.
    QPointer<sales::TfrmSalesOrders> screen;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<sales::TfrmSalesOrders *>(w); f && f->isVisible())
            screen = f;
    ASSERT_FALSE(screen.isNull());
    screen->activateWindow();
    QTRY_VERIFY(screen->isActiveWindow());
    auto *pages = screen->findChild<QTabWidget *>(QStringLiteral("pcMaster"));
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(screen->findChild<QWidget *>(QStringLiteral("tsLines")));
    QTest::qWait(100);

    // The lines filtered to NUT-M8, as the grid applies a user's filter.
    auto *lines = screen->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewLines"));
    ASSERT_NE(lines, nullptr);
    // Four rows before filtering prove that the lines were loaded and that the two found later are
    // the filter's doing.
    ASSERT_EQ(lines->model()->rowCount(), 4);
    lines->setColumnFilters({{QStringLiteral("LINECODE"), QStringLiteral("NUT-M8")}});
    QTest::qWait(100);
    EXPECT_EQ(run(QStringLiteral("begin API_STRING_OUT := GridFilteredRecords('lines', 'LINECODE'); end.")),
              QStringLiteral("NUT-M8\r\nNUT-M8"));
    EXPECT_EQ(run(QStringLiteral("begin API_STRING_OUT := GridFilteredRecords('LINES', 'LINENUMBER'); end.")),
              QStringLiteral("20\r\n40"));

    // A changed description: closing by caption asks, as the screen's own
    // close does, and Yes keeps the change.
    pages->setCurrentWidget(screen->findChild<QWidget *>(QStringLiteral("tsDetail")));
    auto *description = screen->findChild<QLineEdit *>(QStringLiteral("edtDescription"));
    ASSERT_NE(description, nullptr);
    description->setFocus();
    // Typed key by key, since QLineEdit does not emit textEdited for a setText; the screen sees
    // the change as a user's edit.
    QTest::keyClicks(description, QStringLiteral("Deck fittings"));
    QCoreApplication::processEvents();
    const QString question = QStringLiteral("Do you wish to save pending changes?");
    // Answers Yes to this one question and gives any other message its default button, so an
    // unexpected prompt neither blocks the test nor gets a Yes. The text is captured by value
    // because the stored function can outlive this scope.
    ui::setMessageAnswerer([question](const ui::MessageRequest &r) {
        return r.text == question ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    run(QStringLiteral("begin CloseScreen('Sales Orders'); end."));
    // Objects released with deleteLater are not freed by plain event processing outside a running
    // loop, so their deferred deletes are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The exact list also proves that the question came once and that nothing else was shown.
    EXPECT_EQ(messageTexts(), QStringList({question}));
    EXPECT_TRUE(screen.isNull() || !screen->isVisible());
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ORDERDESCRIPTION from SALESHEADER where ORDERNUMBER = 'SO7'"))
                  .toString(),
              QStringLiteral("Deck fittings"));
}

TEST_F(DesktopFunctionsTest, ResourceDateCaptionsAreOneProgramWideList)
{
    // The text is split at its line breaks, written #13#10 in the script, so one string with one
    // break gives two entries.
    run(QStringLiteral("begin SetJobCalResourceDateCaptions('01/03/2027 00:00ANNA=Site A' + #13#10 + "
                       "'01/03/2027 00:00BEN=Site B'); end."));
    EXPECT_EQ(core::run().ResourceDateCaptions,
              QStringList({"01/03/2027 00:00ANNA=Site A", "01/03/2027 00:00BEN=Site B"}));
    // Filled again, not added to; a later run still sees it.
    run(QStringLiteral("begin SetJobCalResourceDateCaptions('X=1'); end."));
    EXPECT_EQ(core::run().ResourceDateCaptions, QStringList({"X=1"}));
    // An empty text leaves an empty list, not one blank entry. RefreshJobCalendar runs here
    // although this test has opened no calendar, and the script must still succeed.
    run(QStringLiteral("begin SetJobCalResourceDateCaptions(''); RefreshJobCalendar; end."));
    EXPECT_TRUE(core::run().ResourceDateCaptions.isEmpty());
}

// Every desktop function either set declares is served, in both sets where
// they both declare it: none of them answers that it is not available yet.
TEST(DesktopFunctionSets, EveryDeclaredDesktopFunctionIsServed)
{
    // Names that both sets must declare. A new desktop function is checked once its name is added
    // here or to the general list below.
    const QStringList both = QStringLiteral(
        "SketchPadToFile SketchPadToDB ShowProgress UpdateProgress ShowWaiting UpdateProgressCaption EndProgress "
        "RunSystemAction Run Abort")
        .split(QLatin1Char(' '));
    // The split belongs to the second literal and happens before the plus, which then joins two
    // lists.
    const QStringList general = both + QStringLiteral(
        "SendVirtualKey SendStringToControl ActiveFormFindComponent GetActiveControl MessageDlg ShowMessage "
        "GetActiveForm GetFormByName GetFormByCaption GetActiveTabIndex GetFormComponent GridFilteredRecords "
        "CloseScreen RefreshJobCalendar SetJobCalResourceDateCaptions CloseTarvane")
        .split(QLatin1Char(' '));
    const scripting::FunctionTable &built = scripting::builtScriptFunctions();
    for (const auto &[set, names] : {std::pair{scripting::FunctionSet::General, general},
                                     std::pair{scripting::FunctionSet::CustomProduct, both}}) {
        QSet<QString> declared;
        // Entries that are objects are left out, so a name declared only as an object does not
        // pass for a function.
        for (const scripting::SetEntry &e : scripting::functionSet(set))
            if (!e.IsObject)
                declared << e.Name;
        for (const QString &name : names) {
            // Two separate conditions: the set declares the name to scripts, and the table holds
            // an implementation for it. EXPECT lets the loop go on, so one run reports all the
            // names that fail.
            EXPECT_TRUE(declared.contains(name)) << name.toStdString();
            EXPECT_TRUE(built.contains(name)) << name.toStdString();
        }
    }
}

} // namespace
