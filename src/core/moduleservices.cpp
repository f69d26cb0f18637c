/*
 * Gives the screens their shared services: usage logging, user shortcuts, F1 help, the right-click
 * menus of grids and trees, a file-picking editor button and the order of windows. A key press
 * passes from the event filter to keyPressed, which turns it into a text such as Ctrl+K and looks
 * that up in the list LoadUserShortcuts filled, so the list must be loaded once the current user
 * is known. The same filter records window activations, which ScreensFrontToBack and
 * BringLastScreenToFront read back. The menus act on whatever PopupComponent points to, so it has
 * to be set before a menu opens; entries are then shown or hidden by the view's tag and found
 * again by object name.
 */
#include "core/moduleservices.h"

#include "core/actiondispatch.h"
#include "core/commonhost.h"
#include "core/fieldlookups.h"
#include "core/frmmain.h"
#include "core/frmshortcuts.h"
#include "core/gridprinting.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeView>
#include <tuple>

namespace core {

// --- usage log

void LogScreenUsage(const QString &Name, const QString &ScreenName, const QString &Category)
{
    // Name serves only to leave out these two groups, matched by case anywhere in the text; the
    // row itself stores ScreenName and Category.
    if (Name.contains(QLatin1String("acMM")) || Name.contains(QLatin1String("acSM")))
        return;
    db::Database &database = companyDatabase();
    // The insert has a transaction of its own, so the log row does not depend on what the calling
    // screen later commits or rolls back.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into SCREENLOGGING (SCREENNAME ,SCREENCATEGORY)"
                                   " values(:SCREENNAME,:SCREENCATEGORY)"),
                    {{QStringLiteral("SCREENNAME"), ScreenName}, {QStringLiteral("SCREENCATEGORY"), Category}}, &t);
    });
}

// --- shortcuts

void LoadUserShortcuts()
{
    TdmModule *dm = dmModule();
    if (!dm)
        return;
    // Cleared before the connection is tested: without a connection the user is left with no
    // shortcuts rather than with those of an earlier load.
    dm->ShorcutList.clear();
    bool any = false;
    if (dm->IBDatabase && dm->IBDatabase->isConnected()) {
        db::Query q(dm->IBDatabase,
                    QStringLiteral("Select SHORTCUT,SYSTEMACTION,SCRIPTNAME from SYSTEMSHORTCUTS where USERNAME=:USERNAME"),
                    dm->ReadTransaction);
        // The rows belong to the current user, so a change of user needs a new load before the
        // shortcuts are right.
        q.setParam(QStringLiteral("USERNAME"), run().CurrentUserName);
        q.execute();
        while (q.next()) {
            any = true;
            const QString shortcut = q.value(0).toString();
            const QString action = q.value(1).toString();
            // Each line reads shortcut=target. The target is the system action, or the script name
            // when the action is blank; nothing marks which one it is, and RunUserShortcut tells
            // them apart by a semicolon.
            dm->ShorcutList << shortcut + QLatin1Char('=')
                                   + (action.trimmed().isEmpty() ? q.value(2).toString() : action);
        }
    }
    // The shortcuts menu is shown only if the query returned at least one row.
    if (TfrmMain *main = frmMain(); main && main->mnuShortcuts)
        main->mnuShortcuts->setVisible(any);
}

// Splits each line at its first equals sign, so the target may itself contain one. The comparison
// is by exact case, the first of several equal shortcuts wins, and Value is left as it was when
// nothing matches.
bool FindUserShortcut(const QString &Shortcut, QString &Value)
{
    TdmModule *dm = dmModule();
    if (!dm)
        return false;
    for (const QString &line : dm->ShorcutList) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq) == Shortcut) {
            Value = line.mid(eq + 1);
            return true;
        }
    }
    return false;
}

// True means that a target was found and started, not that it succeeded. An empty shortcut, which
// is what CtrlShortcutText gives for unsuitable keys, is turned away before the lookup.
bool RunUserShortcut(const QString &Shortcut)
{
    QString value;
    if (Shortcut.isEmpty() || !FindUserShortcut(Shortcut, value))
        return false;
    // Without a semicolon the target is a custom script. With one it is a main action: "a;b" calls
    // ExecuteMainAction with a and b, and anything after a second semicolon is ignored.
    if (!value.contains(QLatin1Char(';'))) {
        scriptHost().RunCustomScript(value, false, false, false);
        return true;
    }
    const QStringList parts = value.split(QLatin1Char(';'));
    ExecuteMainAction(parts.value(0), parts.value(1));
    return true;
}

// Builds the text under which shortcuts are stored, or an empty string if the key cannot be one.
// Ctrl with the W key gives "Ctrl+W", the same spelling that keyPressed compares with.
QString CtrlShortcutText(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text)
{
    // Ctrl must be the only modifier, so Ctrl+Shift+A gives nothing. The keypad flag is masked out
    // first, which makes Ctrl+5 the same on the number pad as on the main keys.
    if ((Modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return QString();
    // The key code is preferred to the event's text, because with Ctrl held the text is often a
    // control character or empty. The text is used only for keys outside the printable ASCII
    // range, such as accented letters.
    QChar c;
    if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
        c = QChar(Key);
    else if (Key > 0x20 && Key < 0x7f)
        c = QChar(Key);
    else if (Text.size() == 1 && Text.at(0).isPrint())
        c = Text.at(0);
    if (c.isNull())
        return QString();
    return QStringLiteral("Ctrl+") + c.toUpper();
}

// --- help

bool HasScreenHelpTopic(const QString &FormName)
{
    // Screens without a help page of their own. The list is split once and kept; a name that is
    // not in it, even an empty one, counts as having a topic.
    static const QStringList noHelp =
        QStringLiteral("frmMain,formAbout,frmLogin,frmParam,frmPrintOption,frmProforma,frmQrylookup,frmQtyBreakDisplay,frmQuestionAnswers,frmCreator,frmWorking,frmUpdates")
            .split(QLatin1Char(','));
    return !noHelp.contains(FormName.trimmed(), Qt::CaseInsensitive);
}

// Derives the page name from the window title, with underscores for spaces: "Sales Orders" gives
// "Sales_Orders.htm". Changing a screen's title therefore changes the help page it asks for. An
// empty result means there is no help to open.
QString HelpTopicOfForm(const QWidget *Form)
{
    if (!Form)
        return QString();
    if (!HasScreenHelpTopic(Form->objectName()))
        return QString();
    // This screen has a fixed page name that does not follow its title.
    if (Form->objectName() == QLatin1String("frmEditUsers"))
        return QStringLiteral("user_security_and_options") + QStringLiteral(".htm");
    QString topic = Form->windowTitle();
    topic.replace(QLatin1Char(' '), QLatin1Char('_'));
    return topic + QStringLiteral(".htm");
}

// The pages are looked for in a folder beside the help file, named like it without the suffix: for
// /help/X.chm and the topic Sales_Orders.htm the path is /help/X/Sales_Orders.htm. The path is
// only put together here; whether the page exists is not checked.
QString HelpTopicPath(const QString &Topic)
{
    const QFileInfo helpFile(GetLocalHelpFilePath(QStringLiteral("Tarvane_Reference_Help.chm"), false));
    return helpFile.absolutePath() + QLatin1Char('/') + helpFile.completeBaseName() + QLatin1Char('/') + Topic;
}

void AppOnShortCut(int Key, bool &Handled)
{
    Q_UNUSED(Handled);
    if (Key != Qt::Key_F1)
        return;
    // The topic comes from the active window, not from the control that received the key. With no
    // active window the topic is empty and nothing opens.
    const QString topic = HelpTopicOfForm(QApplication::activeWindow());
    if (topic.isEmpty())
        return;
    RunHandler([&] { OpenFileWithShell(HelpTopicPath(topic), QStringLiteral("OPEN")); });
}

TApplicationKeyHook::TApplicationKeyHook(QObject *parent) : QObject(parent) {}

namespace {

// The screens in the order they were last activated, most recent first: the
// front of the z-order, which the toolkit does not tell.
QList<QPointer<QWidget>> &activationOrder()
{
    // Holds guarded pointers, as a window may be destroyed while it is still listed; its entry
    // then reads as null.
    static QList<QPointer<QWidget>> order;
    return order;
}

void noteActivated(QWidget *window)
{
    QList<QPointer<QWidget>> &order = activationOrder();
    // Entries of destroyed windows are dropped first, then the window's older entry, so that each
    // live window stands in the list once. With A, B, C listed, activating C gives C, A, B.
    order.removeAll(QPointer<QWidget>());
    order.removeAll(QPointer<QWidget>(window));
    order.prepend(window);
}

// F4 in an editable memo stamps it with the date, time and user, through
// the clipboard (which keeps the stamp).
bool stampMemo(QKeyEvent *key)
{
    // F4 counts only without modifiers, the keypad flag aside. Any other key returns false and
    // goes on to the shortcut handling.
    if (key->key() != Qt::Key_F4 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QWidget *focus = QApplication::focusWidget();
    auto *plain = qobject_cast<QPlainTextEdit *>(focus);
    auto *rich = qobject_cast<QTextEdit *>(focus);
    // At most one of the two casts succeeds, since the memo classes are unrelated. The test leaves
    // when neither gives an editable memo, so from here on exactly one pointer can be used.
    if ((!plain || plain->isReadOnly()) && (!rich || rich->isReadOnly()))
        return false;
    const FormatSettings &f = run().RunFormatSettings;
    // The stamp has the form "(date time - user) ", and its trailing space lets the user type on
    // directly.
    const QString stamp = QLatin1Char('(')
        + QDateTime::currentDateTime().toString(f.shortDateFormat + QLatin1Char(' ') + f.longTimeFormat)
        + QStringLiteral(" - ") + run().CurrentUserName + QStringLiteral(") ");
    QGuiApplication::clipboard()->setText(stamp);
    // Pasting puts the stamp at the cursor, in place of any selected text, and leaves it as a
    // normal step for undo.
    if (plain)
        plain->paste();
    else
        rich->paste();
    return true;
}

// Returns true when the key is used up and must not reach the control. The memo stamp is tried
// first, then help, then the Ctrl shortcuts.
bool keyPressed(QKeyEvent *key)
{
    if (stampMemo(key))
        return true;
    if (key->key() == Qt::Key_F1) {
        bool handled = false;
        AppOnShortCut(Qt::Key_F1, handled);
        // F1 is passed on even after help was opened, so the focused control still receives it.
        return false;
    }
    const QString shortcut = CtrlShortcutText(key->key(), key->modifiers(), key->text());
    if (shortcut.isEmpty())
        return false;
    bool used = false;
    QString value;
    // The lookup is made here as well as in RunUserShortcut, because the result of the run is not
    // available outside RunHandler's callback. A key that is found counts as used whatever its
    // target does.
    if (FindUserShortcut(shortcut, value)) {
        RunHandler([&] { RunUserShortcut(shortcut); });
        used = true;
    }
    // Ctrl+W also steps the screen switcher, even if the user has a shortcut of his own on it;
    // both then run. The key is used up if either a shortcut was found or a switcher exists
    // afterwards.
    if (shortcut == QLatin1String("Ctrl+W")) {
        StepScreenSwitcher();
        used = used || ScreenSwitcher();
    }
    return used;
}

} // namespace

// Sees events before their receivers do. Only a key press that keyPressed has used is held back;
// activations and key releases are merely observed and go on as usual.
bool TApplicationKeyHook::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate) {
        // Only top-level windows are noted, because Qt sends the activation event to the child
        // widgets of a window too.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            noteActivated(static_cast<QWidget *>(watched));
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    // A key travels from the focused control up to its window: it is acted
    // on once, where it starts.
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    // With a focused control, only that control's event counts; without one, only the event that
    // reaches the window itself. Otherwise one press could run a shortcut again at each parent it
    // passes through.
    if (focus ? widget != focus : !widget->isWindow())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // A fault in here must never lose the user his keyboard.
    try {
        if (type == QEvent::KeyRelease) {
            // Letting go of Ctrl ends the switching that Ctrl+W began. Auto-repeat releases are
            // ignored, since the key is still held down then.
            if (key->key() == Qt::Key_Control && !key->isAutoRepeat())
                CloseScreenSwitcher();
            return false;
        }
        return keyPressed(key);
    } catch (...) {
        return false;
    }
}

// --- go-to entries

QString GridRowValue(QObject *Component, const QString &FieldName)
{
    // The view is found in one of three ways: the active view of a grid, the component itself if
    // it is a table view, or a table view that is a direct child of some other widget.
    ui::TGridView *view = nullptr;
    if (auto *grid = qobject_cast<ui::TGrid *>(Component))
        view = grid->activeView();
    else if (auto *table = qobject_cast<ui::TGridDBTableView *>(Component))
        view = table;
    else if (auto *site = qobject_cast<QWidget *>(Component))
        view = site->findChild<ui::TGridDBTableView *>(QString(), Qt::FindDirectChildrenOnly);
    // The field must be shown as a column of this view; a field that is only in the dataset gives
    // an empty string, as do a missing view and a missing dataset.
    if (!view || !view->dataSet() || !view->columnByFieldName(FieldName))
        return QString();
    db::Field *field = view->dataSet()->findField(view->columnByFieldName(FieldName)->fieldName());
    return field ? field->value().toString() : QString();
}

// Takes the code out of a node text of the form "[mark]  code   description". For "[2]  AB-100
// Bracket" the bracket is at 2, the rest starts at 5 and ends before the three spaces, which
// leaves "AB-100". A text without the bracket and two spaces is returned whole.
QString TreeNodeCode(const QString &NodeText)
{
    const int mark = NodeText.indexOf(QLatin1String("]  "));
    if (mark < 0)
        return NodeText;
    const QString rest = NodeText.mid(mark + 3);
    const int end = rest.indexOf(QLatin1String("   "));
    return end < 0 ? rest : rest.left(end);
}

void DisplayPaymentMade(const QString &InvoiceNumber)
{
    // The inquiry needs a variable for the chosen payment, but nothing reads it afterwards: the
    // list is only for looking at.
    QString chosen;
    commonHost().SelectFromSqlInquiry(
        QStringLiteral("select PAYMENTNUMBER as \"Payment No\", APPLIEDAMOUNT as \"Applied Amount\", "
                       "APPLIEDDATE as \"Applied Date\", DISCOUNTAMOUNT as \"Discount Amount\" "
                       "from CUSTOMERPAYMENTTRANS where INVOICENUMBER=:INVOICENUMBER order by APPLIEDDATE"),
        QStringLiteral("Payment Made"), QStringLiteral("Payment No"), 320, 440, InvoiceNumber, chosen);
}

namespace {

// A missing data module, a missing action list and an unknown name all count as disabled, so
// callers need no checks of their own.
bool mainActionEnabled(const QString &name)
{
    TdmModule *dm = dmModule();
    ui::TAction *action = dm && dm->MainActions ? dm->MainActions->find(name) : nullptr;
    return action && action->isEnabled();
}

// The open screen of the form class, or null.
QWidget *openScreenOfClass(const QString &formClass)
{
    // Hidden windows are passed over, so a screen that was closed but not destroyed does not count
    // as open.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && FormClassName(w) == formClass)
            return w;
    return nullptr;
}

// A screen's own routine, asked of the open screen (with an argument when
// it takes one); nothing while that screen is not open.
void callScreenRoutine(const QString &formClass, const char *routine, const QVariant &argument = QVariant())
{
    QWidget *screen = openScreenOfClass(formClass);
    if (!screen)
        return;
    // The routine is called by name, so it must be a slot or invokable method of the screen and
    // take an int exactly when an argument is given. Zero is a valid argument and is passed on;
    // only an invalid variant selects the call without one.
    if (argument.isValid())
        QMetaObject::invokeMethod(screen, routine, Q_ARG(int, argument.toInt()));
    else
        QMetaObject::invokeMethod(screen, routine);
}

// One go-to entry of the grid menu. Entries with a form class are carried out by that open screen;
// the others are handled by name in gridEntryClick.
struct GridEntry {
    const char *name;
    const char *caption;
    const char *formClass; // the screen whose routine it calls; blank for the field entries
    const char *routine;
    int argument; // -1: none
};

// The order here is the order in the menu. Names must be unique, as entry() returns the first
// match, and must agree with those in kTagEntries, since the result of that lookup is used without
// a null check.
const GridEntry kGridEntries[] = {
    {"mnuGotoInvoice", "Go to Invoice", "", "", -1},
    {"mnuGotoPayment", "Go to Payment", "", "", 0},
    {"mnuGotoDeposit", "Go to Deposit", "", "", 1},
    {"mnuDisplayPayment", "Display Payment Made", "", "", -1},
    {"mnuMoveActual", "Move Actual to another Job", "TfrmJobOrders", "SwapActualToAnotherJob", -1},
    {"mnuMoveActualAssyIssue", "Move Issues to another Assembly", "TfrmAssemblyOrders", "MoveActualIssue", -1},
    {"mnuGotoOrder", "Go to Order", "TfrmInventoryAvailability", "GotoOrder", 1},
    {"mnuGotoOrder_1", "Go to Order", "TfrmInventoryAvailability", "GotoOrder", 0},
    {"mnuGotoOrder_2", "Go to Order", "TfrmCustomerStats", "GotoOrder", -1},
    {"mnuGotoOrder_3", "Go to Order", "TfrmProjects", "GotoOrder", -1},
    {"mnuGotoOrder_4", "Go to Order", "TfrmCustomerAssets", "GotoOrder", -1},
    {"mnuGotoOrder_5", "Go to Order", "TfrmJobOrders", "GotoOrder", -1},
    {"mnuGotoOrder_6", "Go to Invoice", "TfrmCustomerPayments", "GotoInvoice", 0},
    {"mnuGotoOrder_7", "Go to Invoice", "TfrmCustomerPayments", "GotoInvoice", 1},
    {"mnuGotoOrder_8", "Go to Order", "TfrmPurchaseOrders", "GotoOrder", -1},
    {"mnuGotoOrder_9", "Go to Order", "TfrmSalesOrders", "GotoOrder", -1},
    {"mnuGotoOrder_10", "Go to Order", "TfrmAssemblyOrders", "GotoOrder", -1},
    {"mnuGotoOrder_11", "Go to Invoice", "TfrmInventoryAvailability", "GotoInvoice", -1},
    {"mnuGotoDataSheet", "Goto Data Sheet", "TfrmCustomerAssets", "GotoDataSheet", -1},
};

// The object name set here is what entry() later searches for; an action without it could not be
// shown or hidden.
QAction *addEntry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

TGoToMenus::TGoToMenus(QObject *parent) : QObject(parent)
{
    // A menu takes only a widget as its parent and this object is none, so both menus have no
    // parent and the destructor deletes them.
    mnuGridOptions = new QMenu;
    mnuGridOptions->setObjectName(QStringLiteral("mnuGridOptions"));
    // Binds an entry to a member function run through RunHandler. With this object as the context,
    // the connection ends when the object is destroyed.
    auto handled = [this](QAction *a, void (TGoToMenus::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    };
    handled(addEntry(mnuGridOptions, QStringLiteral("mnuPrint"), QStringLiteral("Print Grid")), &TGoToMenus::mnuPrintClick);
    auto *exportMenu = new QMenu(QStringLiteral("Export Grid"), mnuGridOptions);
    exportMenu->setObjectName(QStringLiteral("mnuExportGridMenu"));
    exportMenu->menuAction()->setObjectName(QStringLiteral("mnuExportGrid"));
    mnuGridOptions->addMenu(exportMenu);
    handled(addEntry(exportMenu, QStringLiteral("mnuAsPDF"), QStringLiteral("as PDF")), &TGoToMenus::mnuAsPDFClick);
    // Both entries share one handler, which tells them apart by the tag: 5 exports XLSX, any other
    // value XLS. That is why the action is passed along instead of using the short form above.
    for (const auto &[name, caption, tag] : {std::tuple{"mnuAsXLS", "as XLS", 1}, std::tuple{"mnuAsXLSX", "as XLSX", 5}}) {
        QAction *a = addEntry(exportMenu, QLatin1String(name), QLatin1String(caption));
        a->setProperty("tag", tag);
        connect(a, &QAction::triggered, this, [this, a] { RunHandler([&] { mnuAsXLSClick(a); }); });
    }
    QAction *asHtml = addEntry(exportMenu, QStringLiteral("mnuAsHTML"), QStringLiteral("as HTML"));
    asHtml->setProperty("tag", 2);
    handled(asHtml, &TGoToMenus::mnuAsHTMLClick);
    QAction *asXml = addEntry(exportMenu, QStringLiteral("mnuAsXML"), QStringLiteral("as XML"));
    asXml->setProperty("tag", 3);
    handled(asXml, &TGoToMenus::mnuAsXMLClick);
    QAction *asCsv = addEntry(exportMenu, QStringLiteral("mnuAsCSV"), QStringLiteral("as CSV"));
    asCsv->setProperty("tag", 4);
    handled(asCsv, &TGoToMenus::mnuAsCSVClick);
    handled(addEntry(mnuGridOptions, QStringLiteral("mnuConfigureListFields"), QStringLiteral("Customize Fields")),
            &TGoToMenus::mnuConfigureListFieldsClick);
    handled(addEntry(mnuGridOptions, QStringLiteral("ClearSorting1"), QStringLiteral("Clear Sorting")),
            &TGoToMenus::ClearSorting1Click);
    connect(mnuGridOptions, &QMenu::aboutToShow, this, [this] { RunHandler([&] { mnuGridOptionsPopup(); }); });
    for (const GridEntry &e : kGridEntries) {
        // The go-to entries are all created once, here; mnuGridOptionsPopup picks the ones to show
        // each time the menu opens.
        QAction *a = addEntry(mnuGridOptions, QLatin1String(e.name), QLatin1String(e.caption));
        // Only entries without a form class carry their argument as a tag. For the rest
        // gridEntryClick takes it from the table.
        if (e.argument >= 0 && !*e.formClass)
            a->setProperty("tag", e.argument);
        const QString name = QLatin1String(e.name);
        connect(a, &QAction::triggered, this, [this, name] { RunHandler([&] { gridEntryClick(name); }); });
    }
    TreeViewPopup = new QMenu;
    TreeViewPopup->setObjectName(QStringLiteral("TreeViewPopup"));
    handled(addEntry(TreeViewPopup, QStringLiteral("Print1"), QStringLiteral("Print")), &TGoToMenus::Print1Click);
    handled(addEntry(TreeViewPopup, QStringLiteral("ExpandAll1"), QStringLiteral("Expand All")),
            &TGoToMenus::ExpandAll1Click);
    handled(addEntry(TreeViewPopup, QStringLiteral("ColapseAll1"), QStringLiteral("Collapse All")),
            &TGoToMenus::ColapseAll1Click);
    connect(TreeViewPopup, &QMenu::aboutToShow, this, [this] { RunHandler([&] { TreeViewPopupPopup(); }); });
    for (const char *name : {"mnuGotoBOM", "mnuGotoAsset"}) {
        const QString entryName = QLatin1String(name);
        QAction *a = addEntry(TreeViewPopup, entryName,
                              entryName == QLatin1String("mnuGotoBOM") ? QStringLiteral("Goto BOM")
                                                                       : QStringLiteral("Goto Asset"));
        connect(a, &QAction::triggered, this, [this, entryName] { RunHandler([&] { treeEntryClick(entryName); }); });
    }
}

TGoToMenus::~TGoToMenus()
{
    // Deleting a menu also deletes its submenu and actions, which are its children.
    delete mnuGridOptions;
    delete TreeViewPopup;
}

QAction *TGoToMenus::entry(const QString &Name) const
{
    // The search goes down through child objects, so it finds the entries of the export submenu
    // and the action that stands for the submenu as well.
    for (QMenu *menu : {mnuGridOptions, TreeViewPopup})
        for (QAction *a : menu->findChildren<QAction *>())
            if (a->objectName() == Name)
                return a;
    return nullptr;
}

namespace {

// The go-to entries each grid-menu view tag shows.
struct TagEntries {
    int tag;
    // An initializer_list owns no strings or array of its own. That holds here because the arrays
    // live as long as the static table; a list built inside a function would not outlast it.
    std::initializer_list<const char *> names;
};
const TagEntries kTagEntries[] = {
    {8000, {"mnuGotoInvoice", "mnuDisplayPayment"}},
    {8002, {"mnuMoveActual"}},
    {8003, {"mnuGotoOrder"}},
    {8004, {"mnuGotoOrder_1", "mnuGotoOrder_11"}},
    {8005, {"mnuGotoOrder_2"}},
    {8006, {"mnuGotoOrder_4"}},
    {8007, {"mnuGotoOrder_5"}},
    {8008, {"mnuGotoOrder_6"}},
    {8009, {"mnuGotoOrder_7"}},
    {8010, {"mnuGotoOrder_8"}},
    {8011, {"mnuGotoOrder_9"}},
    {8012, {"mnuGotoOrder_10"}},
    {8013, {"mnuGotoDataSheet"}},
    {8014, {"mnuMoveActualAssyIssue"}},
};

bool userFlag(const char *field)
{
    return GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QLatin1String(field), run().CurrentUserName,
                                QStringLiteral("USERNAME"));
}

// The pick-list, drag-list and history-notes views keep their layouts by
// tag, and so may be customised whatever their tag.
bool usesTagKeyedLayout(ui::TGridView *view)
{
    // The name tested is that of the window the view sits in, not that of the view. No view means
    // no such layout.
    const QWidget *form = view ? view->widget()->window() : nullptr;
    const QString name = form ? form->objectName() : QString();
    return name == QLatin1String("frmqryLookup") || name == QLatin1String("frmDragList")
        || name == QLatin1String("frmHistoryNotes");
}

} // namespace

// Runs just before the menu appears and works out every entry afresh: first the user's rights,
// then the kind of dataset, then the view's tag, and last whether there are rows.
void TGoToMenus::mnuGridOptionsPopup()
{
    // Undoes what the previous opening hid, since the same menu serves all grids.
    for (QAction *a : mnuGridOptions->actions())
        a->setVisible(true);
    QAction *customize = entry(QStringLiteral("mnuConfigureListFields"));
    customize->setVisible(userFlag("ALLOWLISTCONFIG"));
    const bool outputs = !userFlag("DISABLEGRIDOUTPUTS");
    entry(QStringLiteral("mnuPrint"))->setVisible(outputs);
    entry(QStringLiteral("mnuExportGrid"))->setVisible(outputs);

    ui::TGridView *view = ResolveGridView(PopupComponent.data());
    // With no grid to act on, every entry is hidden, the printing and export ones too.
    if (!view) {
        for (QAction *a : mnuGridOptions->actions())
            a->setVisible(false);
        return;
    }
    bool invoiceAllowed = true;
    // A view on an in-memory table offers neither customizing nor the jump to an invoice, whatever
    // its tag says.
    if (qobject_cast<db::MemTable *>(view->dataSet())) {
        customize->setVisible(false);
        invoiceAllowed = false;
    }
    const int tag = view->tag();
    // Still visible means that the user may customize and the data is not in memory. The tag can
    // then only narrow this: a tag such as 8003 on an ordinary screen hides the entry again.
    if (customize->isVisible()) {
        const bool fields = tag == 10000 || tag == 13000 || usesTagKeyedLayout(view);
        customize->setVisible(fields || tag == 11000);
        customize->setText(fields ? QStringLiteral("Customize Fields") : QStringLiteral("Customize Detail Order"));
    }
    entry(QStringLiteral("ClearSorting1"))->setVisible(!view->sortFieldName.isEmpty());

    for (const GridEntry &e : kGridEntries)
        entry(QLatin1String(e.name))->setVisible(false);
    const bool hasRows = view->dataSet() && view->dataSet()->isActive() && !view->dataSet()->isEmpty();
    // Goes through invoiceAllowed, so an in-memory view tagged 8000 gets the payment display but
    // not the jump to the invoice.
    auto show = [&](const char *name) {
        if (!invoiceAllowed && qstrcmp(name, "mnuGotoInvoice") == 0)
            return;
        entry(QLatin1String(name))->setVisible(true);
    };
    if (tag == 8000) {
        for (const char *name : {"mnuGotoInvoice", "mnuDisplayPayment"})
            show(name);
    } else if (tag == 8001) {
        // The row itself decides whether it leads to a payment or a deposit. An empty or different
        // style shows neither entry.
        const QString style = GridRowValue(view->widget(), QStringLiteral("PAYORDEPSTYLE"));
        if (style == QLatin1String("Payment"))
            show("mnuGotoPayment");
        else if (style == QLatin1String("Deposit"))
            show("mnuGotoDeposit");
    } else if (hasRows) {
        // These entries need an open dataset with at least one row. A view tagged 8004, for
        // instance, then shows mnuGotoOrder_1 and mnuGotoOrder_11.
        for (const TagEntries &t : kTagEntries)
            if (t.tag == tag)
                for (const char *name : t.names)
                    show(name);
        // This view is known by its name instead of a tag, and its entry comes on top of any the
        // tag gave.
        if (view->name() == QLatin1String("DBViewLinkedJobsSales"))
            show("mnuGotoOrder_3");
    }
}

void TGoToMenus::mnuPrintClick()
{
    if (ui::TGridView *view = ResolveGridView(PopupComponent.data()))
        PrintGrid(view->widget(), true);
}

void TGoToMenus::mnuAsPDFClick()
{
    if (ui::TGridView *view = ResolveGridView(PopupComponent.data())) {
        QString fileName;
        FcxExportPDF(view->widget(), false, fileName, QString(), ComponentGrid);
    }
}

void TGoToMenus::mnuAsXLSClick(QAction *Sender)
{
    if (ui::TGridView *view = ResolveGridView(PopupComponent.data())) {
        QString fileName;
        commonHost().ExportGrid(Sender && Sender->property("tag").toInt() == 5 ? CommonHost::GridExport::Xlsx
                                                                              : CommonHost::GridExport::Xls,
                                view->widget(), false, ComponentGrid, fileName);
    }
}

void TGoToMenus::mnuAsHTMLClick()
{
    if (ui::TGridView *view = ResolveGridView(PopupComponent.data())) {
        QString fileName;
        commonHost().ExportGrid(CommonHost::GridExport::Html, view->widget(), false, ComponentGrid, fileName);
    }
}

void TGoToMenus::mnuAsXMLClick()
{
    if (ui::TGridView *view = ResolveGridView(PopupComponent.data())) {
        QString fileName;
        commonHost().ExportGrid(CommonHost::GridExport::Xml, view->widget(), false, ComponentGrid, fileName);
    }
}

void TGoToMenus::mnuAsCSVClick()
{
    if (ui::TGridView *view = ResolveGridView(PopupComponent.data())) {
        QString fileName;
        commonHost().ExportGrid(CommonHost::GridExport::Csv, view->widget(), false, ComponentGrid, fileName);
    }
}

void TGoToMenus::mnuConfigureListFieldsClick()
{
    // The grid travels as a plain QObject pointer inside the variant, so the called routine has to
    // take it out as that type. Tag 11000 changes only the title given here.
    if (ui::TGridView *view = ResolveGridView(PopupComponent.data()))
        CallOpenRoutine(QStringLiteral("CustomizeListFields"), {QVariant::fromValue<QObject *>(view->widget())},
                        view->tag() == 11000 ? QStringLiteral("Customize Sorting") : QStringLiteral("Customize Fields"));
}

void TGoToMenus::ClearSorting1Click()
{
    // A null in place of a column asks for no sorting at all; the direction then has no meaning.
    if (ui::TGridView *view = ResolveGridView(PopupComponent.data()))
        view->sortInDatabase(nullptr, Qt::AscendingOrder);
}

void TGoToMenus::TreeViewPopupPopup()
{
    auto *tree = qobject_cast<QTreeView *>(PopupComponent.data());
    // A tree without a tag property reads as 0 and so offers the bill of materials. Anything that
    // is not a tree gets -1, which hides both entries.
    const int tag = tree ? tree->property("tag").toInt() : -1;
    QAction *bom = entry(QStringLiteral("mnuGotoBOM"));
    QAction *asset = entry(QStringLiteral("mnuGotoAsset"));
    bom->setVisible(tag == 0);
    asset->setVisible(tag == 1);
    // The entry shown follows the main action of the same screen, so it is greyed when the user
    // could not open that screen from the main window either.
    if (tag == 0)
        bom->setEnabled(mainActionEnabled(QStringLiteral("acBillsofMaterial")));
    if (tag == 1)
        asset->setEnabled(mainActionEnabled(QStringLiteral("acCustomerAssets")));
}

void TGoToMenus::Print1Click()
{
    if (auto *tree = qobject_cast<QTreeView *>(PopupComponent.data()))
        PrintTreeView(tree, true);
}

void TGoToMenus::ExpandAll1Click()
{
    if (auto *tree = qobject_cast<QTreeView *>(PopupComponent.data()))
        tree->expandAll();
}

void TGoToMenus::ColapseAll1Click()
{
    if (auto *tree = qobject_cast<QTreeView *>(PopupComponent.data()))
        tree->collapseAll();
}

void TGoToMenus::gridEntryClick(const QString &Name)
{
    QObject *component = PopupComponent.data();
    // The entries without a form class come first, each reading its key from the grid's row. The
    // first three also ask again whether the main action is enabled, because the menu showed them
    // without regard to it.
    if (Name == QLatin1String("mnuGotoInvoice")) {
        if (mainActionEnabled(QStringLiteral("acInvoicing")))
            CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"),
                            {0, GridRowValue(component, QStringLiteral("INVOICENUMBER"))},
                            QStringLiteral("Batch Invoicing"));
        return;
    }
    if (Name == QLatin1String("mnuGotoPayment")) {
        if (mainActionEnabled(QStringLiteral("acCustomerPayments")))
            CallOpenRoutine(QStringLiteral("ShowCustomerPayments"), {GridRowValue(component, QStringLiteral("PAYRDEPNO"))});
        return;
    }
    if (Name == QLatin1String("mnuGotoDeposit")) {
        if (mainActionEnabled(QStringLiteral("acCustomerDeposits")))
            CallOpenRoutine(QStringLiteral("ShowCustomerDeposits"), {GridRowValue(component, QStringLiteral("PAYRDEPNO"))});
        return;
    }
    if (Name == QLatin1String("mnuDisplayPayment")) {
        DisplayPaymentMade(GridRowValue(component, QStringLiteral("INVOICENUMBER")));
        return;
    }
    // All other entries go to the open screen named in the table. An argument of -1 becomes an
    // invalid variant, which callScreenRoutine takes as a call without argument.
    for (const GridEntry &e : kGridEntries)
        if (Name == QLatin1String(e.name) && *e.formClass)
            callScreenRoutine(QLatin1String(e.formClass), e.routine,
                              e.argument >= 0 ? QVariant(e.argument) : QVariant());
}

void TGoToMenus::treeEntryClick(const QString &Name)
{
    auto *tree = qobject_cast<QTreeView *>(PopupComponent.data());
    const QModelIndex node = tree ? tree->currentIndex() : QModelIndex();
    // The current node must also be selected, as a tree can keep a current node after its
    // selection was cleared. The validity test comes first and covers the case of no tree.
    if (!node.isValid() || !tree->selectionModel() || !tree->selectionModel()->isSelected(node))
        return;
    const QString code = TreeNodeCode(node.data().toString());
    if (Name == QLatin1String("mnuGotoBOM"))
        CallOpenRoutine(QStringLiteral("ShowBillsOfMaterial"), {code});
    else
        CallOpenRoutine(QStringLiteral("ShowCustomerAssets"), {QString(), code});
}

TGoToMenus &goToMenus()
{
    // Owned by the data module and destroyed with it. The guarded pointer then turns null, and the
    // next call builds new menus instead of returning a dead object.
    static QPointer<TGoToMenus> menus;
    if (!menus)
        menus = new TGoToMenus(dmModule());
    return *menus;
}

// --- the file-name button editor

namespace {
FileChooser &fileChooser()
{
    static FileChooser chooser;
    return chooser;
}
} // namespace

// Replaces the file dialog by the given function. A chooser that tests as false brings the Qt
// dialog back.
void setFileChooser(FileChooser Chooser)
{
    fileChooser() = std::move(Chooser);
}

// Puts the chosen file name where the editor's value belongs: the dataset field behind a database
// grid cell, the model of another view, the bound field of a free-standing editor, or just the
// text. Cancelling the dialog gives an empty name and changes nothing.
void FileOpenDialogPropertiesButtonClick(ui::TButtonEdit *Sender, int ButtonIndex)
{
    Q_UNUSED(ButtonIndex);
    if (!Sender)
        return;
    const QString file = fileChooser() ? fileChooser()() : QFileDialog::getOpenFileName(Sender->window());
    if (file.trimmed().isEmpty())
        return;
    // The field's dataset goes into edit mode first unless it is editing
    // or inserting already.
    auto setField = [&file](db::DataSet &ds, const QString &fieldName) {
        if (!ds.isEditing())
            ds.edit();
        ds.fieldByName(fieldName).setValue(file);
    };
    if (QAbstractItemView *view = Sender->containerView()) {
        auto *table = dynamic_cast<ui::TGridDBTableView *>(view);
        if (!table) {
            // A view that is not a database table has no dataset to edit, so the name goes
            // straight into its model at the cell being edited.
            view->model()->setData(Sender->containerIndex(), file);
            return;
        }
        ui::TGridColumn *column = table->column(Sender->containerIndex().column());
        // A column without a matching dataset field is left alone; the code does not fall back to
        // the editor's text.
        if (column && table->dataSet() && table->dataSet()->findField(column->fieldName()))
            setField(*table->dataSet(), column->fieldName());
        return;
    }
    if (Sender->isDataBound()) {
        // A bound editor without its dataset or field is reported, since setting only the text
        // would look saved without being stored.
        if (!Sender->dataSet() || !Sender->field()) {
            ShowMessageDialog(QStringLiteral("Field is not Assigned!"), MsgKind::Error, ui::BtnOK);
            return;
        }
        setField(*Sender->dataSet(), Sender->dataField());
        return;
    }
    Sender->setText(file);
}

// --- small services

QWidgetList ScreensFrontToBack()
{
    QWidgetList order;
    if (QWidget *active = QApplication::activeWindow())
        order << active;
    for (const QPointer<QWidget> &w : std::as_const(activationOrder()))
        if (w && !order.contains(w.data()))
            order << w.data();
    // Windows never activated: the newest first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (!order.contains(*it))
            order << *it;
    return order;
}

void BringLastScreenToFront()
{
    for (QWidget *w : ScreensFrontToBack()) {
        const QString cls = FormClassName(w);
        const QString caption = w->windowTitle();
        // These windows are skipped by class or caption, and so is any window with a blank
        // caption. The captions are compared exactly, so rewording one of them means changing it
        // here too.
        if (cls == QLatin1String("TfrmMain") || cls == QLatin1String("TfrmAlertPopup")
            || cls == QLatin1String("TfrmAnalysis") || caption == QLatin1String("Confirm")
            || caption == QLatin1String("Customization") || caption.trimmed().isEmpty())
            continue;
        const Qt::WindowType kind = w->windowType();
        if (!w->isVisible() || w->isModal() || kind == Qt::Popup || kind == Qt::ToolTip)
            continue;
        // A minimized window has to be restored first; raising alone would leave it minimized.
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
        // Only the first suitable window is brought forward.
        return;
    }
}

// Creates the timer on first use, under the data module. If the module goes, the guarded pointer
// turns null and a later call makes a new timer.
QTimer *OATimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(dmModule());
        timer->setObjectName(QStringLiteral("OATimer"));
        timer->setInterval(500);
        QObject::connect(timer, &QTimer::timeout, timer, [] { RunHandler(OATimerTimer); });
    }
    return timer;
}

// The screen opens about half a second later, from the event loop, so the caller can finish first.
// A second call within that time restarts the wait and still opens it once.
void LaunchOrderAvailability()
{
    OATimer()->start();
}

void OATimerTimer()
{
    // The timer repeats by nature. It is stopped before the call, so that it cannot fire again if
    // the routine runs an event loop of its own.
    OATimer()->stop();
    CallOpenRoutine(QStringLiteral("ShowOrderAvailability"), {1});
}

// Answers from the first window of this class, visible or not. Without such a window, or without
// the property on it, the answer is false.
bool ForSales()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (FormClassName(w) == QLatin1String("TfrmSalesBOM"))
            return w->property("ForSales").toBool();
    return false;
}

// Blank means invalid, null, or an empty string or byte array. Zero, false and a string of spaces
// are values and not blank.
bool IsVariantBlank(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return true;
    // Strings and byte arrays are tested by their content, because a variant holding an empty one
    // is valid and need not be null.
    if (Value.typeId() == QMetaType::QString)
        return Value.toString().isEmpty();
    if (Value.typeId() == QMetaType::QByteArray)
        return Value.toByteArray().isEmpty();
    return false;
}

int GetControlGap()
{
    // The wider gap is a rule of another desktop's high-resolution screens.
    return 4;
}

} // namespace core
