// No stand-in hides a screen that is there. Every command of the desktop's
// action list is run (with no screen active, then with a sales order as
// the active window), and every command, Related entry and button of every
// built screen; dialogs are answered No or Cancel and closed. A command
// fails the walk when it says "… is not available yet" or opens a
// placeholder while the screen it leads to is registered; a Related entry
// fails it when no command of the desktop or the screen answers to its
// name (the menu would show a bare name and run nothing). Every registered
// screen that nothing reaches is named, but for those only code opens with
// a key (named below with their caller).
//
// The screens' open routines are recorded rather than run while commands
// are walked, so the walk stays quick; each built screen is opened for real
// to walk its own commands. TV_WALK_TRACE=1 in the environment prints each
// command as it is walked, what it says and what it reaches.
#include "demotest.h"

#include "app/wiring.h"
#include "common/screenmenus.h"
#include "common/screenreports.h"
#include "core/actioncatalogue.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QElapsedTimer>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

namespace {

// ------------------------------------------------------------ the program's tables

struct ScreenRow {
    const char *routine;
    const char *caption;
    const char *formClass;
};
const ScreenRow kScreenRows[] = {
#include "core/screenregistry_data.inc"
};

// The screen commands whose screen their own handler opens (the catalogue
// action of the same name opens nothing by itself, or another screen). The
// other commands lead where the desktop's action of their name leads with no
// screen active, as the first walk finds.
const std::pair<const char *, const char *> kCommandScreens[] = {
    {"acSOPicking", "ShowSalesOrderPicking"},
    {"acSalesDeliveries", "ShowSalesDeliveries"}, {"acSalesQuoteOptions", "ShowQuoteOptions"},
    {"acConvertQuote", "AskConvertQuote"},      {"acSalesInvoices", "ShowSalesInvoices"},
    {"acSalesOrders", "ShowSalesOrder"},
};

// Registered screens that only code opens, with a key, or that only a
// company other than this one reaches, named with their caller.
const std::pair<const char *, const char *> kOpenedOnlyByCode[] = {
    {"ShowCustomize", "the Related toolbar's \"Customise\" button, with the screen's bar (the bar shows only "
                      "when the company turns it on)"},
    {"ShowNotesEditor", "a memo's notes editor (its double-click, NotesEditClick), with its dataset and field; "
                        "EditNotesField opens the same form"},
    {"SelectJobCreationMode", "a quote's conversion to a job, asked by code"},
    {"ShowLookupFields", "acLookupFields, granted only in the maker's own company"},
    {"ShowMassRentalAvailability", "the \"Mass Rental Availability\" commands, once their selection is confirmed "
                                   "with a category"},
    {"ShowTarvaneSupport", "the help menu's \"Tarvane Support\" (acSupport), a modal dialog the walk leaves alone"},
    {"ShowReplenishmentResults", "the \"Inventory Replenishment\" dialog's OK, after a run or on the previous one "
                                 "(a modal dialog the walk leaves alone)"},
    {"ShowConstraintScheduling", "the \"Constraint Scheduling\" dialog's OK and the \"Scheduling Orders\" screen's "
                                 "\"Continue\" (a modal dialog the walk leaves alone)"},
    {"ShowConstraintSchedulingOrders", "the \"Constraint Scheduling\" dialog's OK on a new schedule (a modal "
                                       "dialog the walk leaves alone) and the scheduling board's Related menu"},
};

// Registered screens that the registry's table does not name.
const ScreenRow kOtherScreens[] = {
    {"ShowSalesOrderPicking", "Sales Order Picking", "TfrmSOPicking"},
    {"ShowQuoteOptions", "Sales Quote Options", "TfrmQuoteOptions"},
    {"AskConvertQuote", "Convert Quote", "TfrmConvertQuote"},
};

// Commands that would end the session or leave the program.
const QSet<QString> kNotWalked = {
    QStringLiteral("acFileExit"),   QStringLiteral("acSwitchUser"), QStringLiteral("acChangeCompany"),
    QStringLiteral("acAPIDoc"),     QStringLiteral("acSupport"),    QStringLiteral("acClose"),
    QStringLiteral("acExit"),       QStringLiteral("acOptimiseDatabase"),
};

const QRegularExpression kActionName(QStringLiteral("^ac[A-Z][A-Za-z0-9]*$"));
const QRegularExpression kUnavailable(QStringLiteral("^(.*) is not available yet$"));

// Every registered open routine that is no screen of the registry: run
// during the walk they would open previews, editors and pick lists.
const char *const kOtherRoutines[] = {
    "CreateSalesOrderFromCall", "CustomizeRelatedOrder", "EditHtmlField", "EditNotesField",
    "PrepareAndRunReport", "SelectFromSqlInquiry", "SelectJobCreationMode", "ShowCustomize",
    "ShowDragList", "ShowLookupFields", "ShowAlertViewer", "ShowCreditSettings", "ShowDashboards",
};

class PlaceholderWalkTest : public demotest::DemoCompanyTest {
protected:
    void SetUp() override
    {
        DemoCompanyTest::SetUp();
        auto note = [this](const ScreenRow &row) {
            const QString routine = QString::fromLatin1(row.routine);
            captionOf.insert(routine.toUpper(), QString::fromUtf8(row.caption));
            formOf.insert(routine.toUpper(), QString::fromLatin1(row.formClass));
            if (core::IsOpenRoutineRegistered(routine))
                registered.insert(routine.toUpper(), routine);
        };
        for (const ScreenRow &row : kScreenRows)
            note(row);
        for (const ScreenRow &row : kOtherScreens)
            note(row);
        for (const auto &[action, routine] : kCommandScreens)
            leadsTo.insert(QString::fromLatin1(action), QString::fromLatin1(routine));
        // Every question is answered No (or Cancel), so that nothing walked
        // deletes or posts.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            if (r.buttons & ui::BtnNo)
                return int(ui::mrNo);
            if (r.buttons & ui::BtnCancel)
                return int(ui::mrCancel);
            return ui::modalResultOf(r.defaultButton);
        });
        // Dialogs and pop-up menus the commands open are closed as soon as
        // they are up.
        closer = std::make_unique<QTimer>();
        closer->setInterval(2);
        QObject::connect(closer.get(), &QTimer::timeout, [this] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (keepScreensOpen && qobject_cast<ui::TScreenForm *>(modal))
                    return;
                dialogs << modal->windowTitle();
                if (auto *d = qobject_cast<QDialog *>(modal))
                    d->reject();
                else
                    modal->close();
            }
        });
        closer->start();
    }

    void TearDown() override
    {
        closer.reset();
        DemoCompanyTest::TearDown();
        // The real routines again for the next case.
        app::installProviders();
    }

    // The open routines are recorded in place of opening their screens.
    void recordRoutines()
    {
        auto record = [this](const QString &routine) {
            core::RegisterOpenRoutine(routine, [this, routine](const QVariantList &) {
                reachedBy[routine.toUpper()] << current;
                if (!currentAction.isEmpty() && learning && !leadsTo.contains(currentAction))
                    leadsTo.insert(currentAction, routine);
                if (qEnvironmentVariableIsSet("TV_WALK_TRACE"))
                    std::cerr << "  reaches: " << routine.toStdString() << std::endl;
                return QVariant();
            });
        };
        for (const QString &routine : registered)
            record(routine);
        for (const char *routine : kOtherRoutines)
            if (core::IsOpenRoutineRegistered(QLatin1String(routine)))
                record(QLatin1String(routine));
    }

    bool isRegisteredScreen(const QString &routine) const { return registered.contains(routine.toUpper()); }

    // The registered screen a command or a missing thing's words stand for,
    // or empty.
    QString registeredScreenFor(const QString &actionName, const QString &words) const
    {
        const QString routine = leadsTo.value(actionName, QStringLiteral("Show") + actionName.mid(2));
        if (actionName.startsWith(QStringLiteral("ac")) && isRegisteredScreen(routine))
            return routine;
        for (const QString &r : registered)
            if (!words.isEmpty() && captionOf.value(r.toUpper()) == words)
                return r;
        if (words.startsWith(QStringLiteral("ac")) && words != actionName)
            return registeredScreenFor(words, QString());
        if (const ui::TAction *a = core::dmModule()->MainActions->find(words))
            return registeredScreenFor(QString(), a->text().remove(QLatin1Char('&')));
        return QString();
    }

    // Runs one command and looks at what it showed.
    void walk(const QString &where, const QString &actionName, const std::function<void()> &run)
    {
        current = where;
        currentAction = actionName;
        if (qEnvironmentVariableIsSet("TV_WALK_TRACE"))
            std::cerr << where.toStdString() << std::endl;
        const int shownBefore = int(ui::shownMessages().size());
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            before.insert(w);
        dialogs.clear();
        try {
            run();
        } catch (const std::exception &e) {
            offences << QStringLiteral("%1: raised \"%2\"").arg(where, QString::fromUtf8(e.what()));
        }
        QCoreApplication::processEvents();
        ++walked;
        const auto shown = ui::shownMessages();
        for (int i = shownBefore; i < shown.size(); ++i) {
            const auto m = kUnavailable.match(shown.at(i).text);
            if (!m.hasMatch())
                continue;
            if (qEnvironmentVariableIsSet("TV_WALK_TRACE"))
                std::cerr << "  says: " << shown.at(i).text.toStdString() << std::endl;
            const QString screen = registeredScreenFor(actionName, m.captured(1));
            if (!screen.isEmpty())
                offences << QStringLiteral("%1: \"%2\" although %3 (\"%4\") is registered")
                                .arg(where, shown.at(i).text, screen, captionOf.value(screen.toUpper()));
            // What is missing is said in words, never by a command's name.
            if (kActionName.match(m.captured(1)).hasMatch())
                namedByAction << QStringLiteral("%1: \"%2\"").arg(where, shown.at(i).text);
        }
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders()) {
            if (learning && !actionName.isEmpty() && !leadsTo.contains(actionName))
                leadsTo.insert(actionName, p->routine());
            const QString screen = registeredScreenFor(actionName, p->windowTitle());
            if (!screen.isEmpty() || isRegisteredScreen(p->routine()))
                offences << QStringLiteral("%1: placeholder \"%2\" (%3) although %4 is registered")
                                .arg(where, p->windowTitle(), p->routine(), screen.isEmpty() ? p->routine() : screen);
            delete p;
        }
        // Windows a command opened by itself (previews, pop-ups, a screen
        // made without its open routine) close; a screen so opened counts
        // as reached.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible() && w != main.get() && w->windowType() != Qt::ToolTip) {
                const QString form = core::FormClassName(w);
                for (auto it = formOf.cbegin(); it != formOf.cend(); ++it)
                    if (it.value() == form && registered.contains(it.key()))
                        reachedBy[it.key()] << where + QStringLiteral(" (its window)");
                w->close();
            }
    }

    // Every catalogue action, as the main menu runs it.
    void walkCatalogue(const QString &context, QWidget *active)
    {
        QPointer<QWidget> keep(active);
        for (ui::TAction *a : core::dmModule()->MainActions->actions()) {
            if (kNotWalked.contains(a->name()) || a->category() == QLatin1String("Help"))
                continue;
            if (keep && !keep->isActiveWindow())
                activate(keep);
            walk(QStringLiteral("%1, %2 → %3 (%4)").arg(context, a->category(), a->text().remove(QLatin1Char('&')),
                                                      a->name()),
                 a->name(), [a] { a->execute(); });
        }
    }

    // Every command, Related entry and button of one open screen.
    void walkScreen(ui::TScreenForm *form, const QString &name, const std::function<void()> &reopen)
    {
        QPointer<ui::TScreenForm> f(form);
        auto keepActive = [&] {
            if (!f)
                return false;
            // Nothing is left half entered (an empty new line keeps the
            // screen on its page).
            for (db::SqlDataSet *ds : f->findChildren<db::SqlDataSet *>())
                if (ds->isEditing())
                    ds->cancel();
            if (!f->isActiveWindow())
                activate(f);
            return true;
        };
        QList<QPointer<ui::TAction>> commands;
        if (f->MasterActions)
            for (ui::TAction *a : f->MasterActions->actions())
                commands << a;
        for (const QPointer<ui::TAction> &action : commands) {
                ui::TAction *a = action.data();
                if (!a || kNotWalked.contains(a->name()) || !keepActive())
                    continue;
                const QString caption = a->text().isEmpty() ? a->name() : a->text().remove(QLatin1Char('&'));
                walk(QStringLiteral("%1: command %2 (%3)").arg(name, caption, a->name()), a->name(), [action] {
                    if (action && action->isEnabled())
                        action->execute();
                });
            }
        // The Related menu and the menus of menu buttons, entry by entry.
        // Every Related entry runs a command of the desktop's or of the
        // screen's own, never a name nothing answers to.
        QList<QMenu *> menus;
        QSet<QMenu *> related;
        if (f) {
            menus << f->linksMenu();
            related.insert(f->linksMenu());
        }
        if (f)
            for (QPushButton *b : f->findChildren<QPushButton *>())
                if (b->menu())
                    menus << b->menu();
        for (int i = 0; i < menus.size(); ++i) {
            QPointer<QMenu> menu(menus.at(i));
            if (!menu)
                continue;
            QList<QPointer<QAction>> entries;
            for (QAction *entry : menu->actions())
                entries << entry;
            for (const QPointer<QAction> &guard : entries) {
                QAction *entry = guard.data();
                if (!entry || entry->isSeparator() || !keepActive() || !menu)
                    continue;
                if (entry->menu()) {
                    menus << entry->menu();
                    if (related.contains(menu))
                        related.insert(entry->menu());
                    continue;
                }
                QPointer<QAction> e(entry);
                const QString caption = entry->text().remove(QLatin1Char('&'));
                const QAction *command = common::MenuItemAction(entry, f);
                // The company's Related scripts run the script of their name.
                const bool relatedScript = std::any_of(
                    core::run().RelatedScreenScripts.cbegin(), core::run().RelatedScreenScripts.cend(),
                    [&](const QString &script) { return script.section(QLatin1Char('='), 1) == entry->statusTip(); });
                if (!command && related.contains(menu) && !relatedScript)
                    unregisteredLinks << QStringLiteral("%1: Related → %2 (%3)").arg(name, caption, entry->objectName());
                walk(QStringLiteral("%1: %2 → %3").arg(name, menu->title().isEmpty() ? menu->objectName() : menu->title(),
                                                      caption),
                     command ? command->objectName() : entry->objectName(), [e] {
                         if (e && e->isEnabled())
                             e->trigger();
                     });
            }
        }
        // Plain buttons (not those of the action strip, which run the
        // commands above, nor those of editors), on the record the screen
        // was opened on: it is opened on it again first.
        if (f)
            reopen();
        QList<QPointer<QPushButton>> buttons;
        if (f)
            for (QPushButton *b : f->findChildren<QPushButton *>())
                buttons << b;
        for (const QPointer<QPushButton> &button : buttons) {
                QPushButton *b = button.data();
                if (!b || b->menu() || b->objectName().isEmpty() || !keepActive())
                    continue;
                reveal(b);
                walk(QStringLiteral("%1: button %2 (%3)").arg(name, b->text().remove(QLatin1Char('&')), b->objectName()),
                     buttonCommand.value(b->objectName()), [button] {
                         if (button && button->isEnabled() && button->isVisible())
                             button->click();
                     });
            }
    }

    // The pages that hold the widget are shown.
    static void reveal(QWidget *w)
    {
        for (QWidget *child = w, *parent = w->parentWidget(); parent; child = parent, parent = parent->parentWidget())
            if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
                if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                    tabs->setCurrentWidget(child);
                else
                    stack->setCurrentWidget(child);
            }
        QCoreApplication::processEvents();
    }

    // The screen a routine opened: the visible top-level screen form that
    // was not there before.
    static ui::TScreenForm *openedScreen(const QSet<QWidget *> &before)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<ui::TScreenForm *>(w); f && f->isVisible() && !before.contains(f))
                return f;
        return nullptr;
    }

    // Opens a registered screen as its menu entry does (the sales order
    // screen on the walk's own order) and gives the screen it brought up.
    static ui::TScreenForm *openRoutine(const QString &routine)
    {
        app::installProviders();
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            before.insert(w);
        const bool order = routine == QLatin1String("ShowSalesOrder");
        core::CallOpenRoutine(routine, order ? QVariantList{QStringLiteral("WALK1")} : QVariantList{});
        settle(3);
        return openedScreen(before);
    }

    // While set, a screen that runs modally is left open by the closer.
    bool keepScreensOpen = false;
    QMap<QString, QString> registered; // upper-cased routine: routine
    QHash<QString, QString> captionOf;
    QHash<QString, QString> formOf;
    QHash<QString, QString> leadsTo;
    // The buttons whose work is a command by its name.
    const QHash<QString, QString> buttonCommand = {
        {QStringLiteral("btnDeliveries"), QStringLiteral("acSalesDeliveries")},
        {QStringLiteral("btnInvoices"), QStringLiteral("acInvoicing")},
        {QStringLiteral("btnQuoteOptions"), QStringLiteral("acSalesQuoteOptions")},
    };
    QMap<QString, QStringList> reachedBy;
    QStringList offences;
    QStringList namedByAction;
    QStringList unregisteredLinks;
    QStringList dialogs;
    QString current;
    QString currentAction;
    // While the desktop's commands are walked with no screen active, where
    // each leads is written down.
    bool learning = false;
    int walked = 0;
    std::unique_ptr<QTimer> closer;
};

TEST_F(PlaceholderWalkTest, NoCommandHidesARegisteredScreenAndEveryScreenIsReached)
{
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(isRegisteredScreen(QStringLiteral("ShowSalesOrder")));
    ASSERT_TRUE(isRegisteredScreen(QStringLiteral("ShowSalesDeliveries")));

    // An order of Harbour Marine to be the active window.
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTYLE, ORDERSTATUS, CUSTOMER) "
                        "values ('WALK1', 'DELIVERY', 'Delivery', 'Open', 'Harbour Marine')"));
    core::dmModule()->ReadTransaction->commitRetaining();

    // 1. The desktop's commands with no screen active.
    recordRoutines();
    activate(main.get());
    learning = true;
    walkCatalogue(QStringLiteral("main menu"), main.get());
    learning = false;

    // 2. Every built screen, opened for real, walked with its commands,
    // Related entries and buttons; the sales order walked open on its order,
    // with the desktop's commands too.
    for (const QString &routine : QStringList(registered.values())) {
        current = QStringLiteral("opening ") + routine;
        const bool order = routine == QLatin1String("ShowSalesOrder");
        ui::TScreenForm *form = openRoutine(routine);
        recordRoutines();
        if (!form)
            continue; // a dialog, or a screen that opens only on a key
        activate(form);
        const QString name = form->windowTitle();
        if (order) {
            walkCatalogue(QStringLiteral("order active"), form);
            if (auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("pcMaster")))
                for (int page = 0; page < tabs->count(); ++page) {
                    tabs->setCurrentIndex(page);
                    settle(2);
                }
        }
        walkScreen(form, name, [&] {
            app::installProviders();
            core::CallOpenRoutine(routine, order ? QVariantList{QStringLiteral("WALK1")} : QVariantList{});
            settle(3);
            recordRoutines();
        });
        closeScreens();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
    }
    app::installProviders();

    EXPECT_TRUE(offences.isEmpty()) << offences.size() << " commands hide a registered screen:\n  "
                                    << offences.join(QStringLiteral("\n  ")).toStdString();

    EXPECT_TRUE(namedByAction.isEmpty()) << namedByAction.size()
                                         << " commands say what is missing by a command's name:\n  "
                                         << namedByAction.join(QStringLiteral("\n  ")).toStdString();

    EXPECT_TRUE(unregisteredLinks.isEmpty()) << unregisteredLinks.size()
                                             << " Related entries run no registered command:\n  "
                                             << unregisteredLinks.join(QStringLiteral("\n  ")).toStdString();

    QStringList nowhere;
    QSet<QString> allowed;
    for (const auto &[routine, caller] : kOpenedOnlyByCode)
        allowed.insert(formOf.value(QString::fromLatin1(routine).toUpper()));
    // A screen is reached by any of its names (the older names menus and
    // scripts call open the same form).
    QSet<QString> reachedForms;
    for (auto it = reachedBy.cbegin(); it != reachedBy.cend(); ++it)
        reachedForms.insert(formOf.value(it.key()));
    for (auto it = registered.cbegin(); it != registered.cend(); ++it)
        if (!reachedBy.contains(it.key()) && !reachedForms.contains(formOf.value(it.key()))
            && !allowed.contains(formOf.value(it.key())))
            nowhere << QStringLiteral("%1 (\"%2\")").arg(it.value(), captionOf.value(it.key()));
    EXPECT_TRUE(nowhere.isEmpty()) << "registered screens no command reaches:\n  "
                                   << nowhere.join(QStringLiteral("\n  ")).toStdString();

    EXPECT_GT(walked, 700);
    EXPECT_LT(took.elapsed(), 120000) << "the walk took " << took.elapsed() << " ms";
    std::cout << "walked " << walked << " commands in " << took.elapsed() << " ms" << std::endl;
}


// Every editor of every built screen is named, by the caption that labels
// it or a name of its own, so that keyboard and screen-reader users reach
// it by what it is for.
TEST_F(PlaceholderWalkTest, EveryEditorOfABuiltScreenHasAName)
{
    const auto isEditor = [](QWidget *w) {
        if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QTextEdit *>(w))
            return true;
        // A line edit of its own, not the text part of a spin box or a
        // drop-down, nor a cell's editor.
        return qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget())
               && !qobject_cast<QComboBox *>(w->parentWidget());
    };
    QStringList unnamed;
    for (const QString &routine : QStringList(registered.values())) {
        ui::TScreenForm *form = openRoutine(routine);
        if (!form)
            continue;
        QSet<QWidget *> seen;
        const auto look = [&] {
            for (QWidget *w : form->findChildren<QWidget *>()) {
                if (seen.contains(w) || !w->isVisibleTo(form) || !isEditor(w))
                    continue;
                // Cells being edited belong to their column's caption.
                bool inGrid = false;
                for (QWidget *p = w->parentWidget(); p && p != form && !inGrid; p = p->parentWidget())
                    inGrid = qobject_cast<QAbstractItemView *>(p) != nullptr;
                if (inGrid)
                    continue;
                seen.insert(w);
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
                if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed << QStringLiteral("%1: %2").arg(form->objectName(), w->objectName());
            }
        };
        look();
        if (auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("pcMaster")))
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                settle(2);
                look();
            }
        closeScreens();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
    }
    app::installProviders();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.size() << " editors without a name:\n  "
                                   << unnamed.join(QStringLiteral("\n  ")).toStdString();
}

// Every built record screen shows Add, Save, Cancel and Delete on its Detail
// page, so that a mouse user can keep or drop a change there, and the
// buttons follow the record's state: browse: Add on, Save and Cancel off,
// and Delete on for a record on one of its two pages; a change typed into
// the Detail page turns Save and Cancel on and Delete off. The screens of a
// parent's rows (an item's, a labour code's) are walked opened on a parent
// with a row of their own, a change typed into a cell of those rows.
TEST_F(PlaceholderWalkTest, EveryRecordScreenShowsItsRecordButtonsOnItsDetailPage)
{
    const char *const names[] = {"Add", "Save", "Cancel", "Delete"};
    const auto buttonOf = [](ui::TScreenForm *form, const QString &caption) -> QAbstractButton * {
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
            // A strip's button by its caption, a navigator's by its hint.
            if ((b->text().remove(QLatin1Char('&')) == caption
                 || (b->text().isEmpty() && b->toolTip() == caption))
                && b->isVisibleTo(form))
                return b;
        return nullptr;
    };
    // Screens whose record is the item, descriptor or labour code itself,
    // which they neither add nor delete (their lines pages, or the labour
    // code screen, do).
    const QSet<QString> keepTheirRecord = {QStringLiteral("ShowItemMobilityAndWeb"),
                                           QStringLiteral("ShowDescMobilityandWeb"),
                                           QStringLiteral("ShowLabourAlternates"),
                                           QStringLiteral("ShowLabourOverrideTimes"),
                                           QStringLiteral("ShowLabourRates")};
    QStringList faults;
    QStringList unchecked;
    int checked = 0;
    // The walk of one screen open on the desktop; onParent: opened on a
    // record of the parent whose rows it holds.
    const auto walkScreen = [&](ui::TScreenForm *form, const QString &routine, bool onParent) {
        if (!form->MasterActions || !form->acAdd || !form->acSave || !form->acCancel || !form->acDelete
            || !form->pcMaster || !form->tsList || !form->tsEntry) {
            faults << routine + QStringLiteral(": not a record screen");
            return;
        }
        ++checked;
        activate(form);
        const QString name = QStringLiteral("%1 (%2)").arg(form->windowTitle(), routine);
        db::SqlDataSet *entry = form->entryDataSet();
        const bool hasRow = form->qryMaster_ && form->qryMaster_->isActive() && !form->qryMaster_->isEmpty();
        // Opened on its parent, a screen shows that record's Detail page at
        // once: its List page is looked at first, as for the others.
        if (onParent && hasRow && form->pcMaster->currentWidget() == form->tsEntry) {
            form->pcMaster->setCurrentWidget(form->tsList);
            settle(2);
        }
        bool deleteOffered = hasRow && form->acDelete->isEnabled();
        bool addOffered = form->acAdd->isEnabled();
        // With no record the Detail page shows for a new one.
        if (hasRow)
            form->showEntryPage();
        else if (form->acAdd->isEnabled())
            form->acAdd->execute();
        settle(3);
        // A screen of a parent's rows opened without its parent has none
        // to add to: there is no Detail page to look at.
        if (form->pcMaster->currentWidget() != form->tsEntry && !hasRow) {
            if (onParent)
                faults << name + QStringLiteral(": opened on its parent, the Detail page does not show");
            else
                unchecked << name;
            return;
        }
        if (form->pcMaster->currentWidget() != form->tsEntry) {
            faults << name
                          + QStringLiteral(": the Detail page does not show (%1 list, Add %2)")
                                .arg(hasRow ? QStringLiteral("a row in the") : QStringLiteral("an empty"),
                                     form->acAdd->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
            return;
        }
        QList<QAbstractButton *> buttons;
        // An action the screen hides by its own rule (a screen that
        // neither adds nor deletes codes) has no button to show.
        const ui::TAction *actions[] = {form->acAdd, form->acSave, form->acCancel, form->acDelete};
        for (int i = 0; i < 4; ++i) {
            const char *n = names[i];
            QAbstractButton *b = actions[i]->isVisible() ? buttonOf(form, QLatin1String(n)) : nullptr;
            if (actions[i]->isVisible() && (!b || !b->isVisible()))
                faults << QStringLiteral("%1: no visible \"%2\" button on the Detail page").arg(name, QLatin1String(n));
            buttons << b;
        }
        const auto state = [&](int i) { return buttons.at(i) && buttons.at(i)->isEnabled(); };
        const auto onOff = [&](int i) { return state(i) ? QStringLiteral("on") : QStringLiteral("off"); };
        if (!hasRow) {
            if (!state(1) || !state(2))
                faults << QStringLiteral("%1: adding a record Save %2, Cancel %3 (expected on, on)")
                              .arg(name, onOff(1), onOff(2));
            if (entry && entry->isEditing())
                entry->cancel();
        }
        db::SqlDataSet *acted = form->actionDataSet();
        if (!hasRow || !entry || !acted || acted->isEditing())
            return;
        if (state(1) || state(2))
            faults << QStringLiteral("%1: in browse Save %2, Cancel %3 (expected off, off)")
                          .arg(name, onOff(1), onOff(2));
        addOffered = addOffered || state(0);
        const bool addsAndDeletes = !keepTheirRecord.contains(routine);
        if (form->acAdd->isVisible() && addsAndDeletes && !addOffered)
            faults << name + QStringLiteral(": Add off on both pages in browse");
        deleteOffered = deleteOffered || (state(3) && acted->isActive() && !acted->isEmpty());
        if (form->acDelete->isVisible() && addsAndDeletes && !deleteOffered && (acted == entry || !acted->isEmpty()))
            faults << name + QStringLiteral(": Delete off on both pages for a record in browse");
        // A change typed into the first editor of the Detail page that takes
        // one.
        QLineEdit *typed = nullptr;
        for (QLineEdit *e : form->tsEntry->findChildren<QLineEdit *>()) {
            if (!e->isVisible() || !e->isEnabled() || e->isReadOnly())
                continue;
            bool inCell = false;
            for (QWidget *p = e->parentWidget(); p && p != form && !inCell; p = p->parentWidget())
                inCell = qobject_cast<QAbstractItemView *>(p) != nullptr;
            if (inCell)
                continue;
            e->setFocus();
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, QStringLiteral("W"));
            settle(2);
            if (acted->isEditing()) {
                typed = e;
                break;
            }
        }
        // Without one, a key typed into the first cell of the Detail page's
        // rows that takes it (the rows of a parent's screen).
        QString typedInto = typed ? typed->objectName() : QString();
        if (!typed && onParent)
            for (QAbstractItemView *view : form->tsEntry->findChildren<QAbstractItemView *>()) {
                QAbstractItemModel *model = view->model();
                if (!typedInto.isEmpty() || !view->isVisible() || !view->isEnabled() || !model
                    || model->rowCount() == 0)
                    continue;
                for (int column = 0; column < model->columnCount() && typedInto.isEmpty(); ++column) {
                    const QModelIndex cell = model->index(0, column);
                    if (!(model->flags(cell) & Qt::ItemIsEditable))
                        continue;
                    view->setFocus();
                    view->setCurrentIndex(cell);
                    QTest::keyClicks(view, QStringLiteral("7"));
                    settle(2);
                    // The cell's editor takes the key; Enter hands it to the row.
                    if (QWidget *editor = QApplication::focusWidget(); editor && editor != view)
                        QTest::keyClick(editor, Qt::Key_Return);
                    settle(2);
                    if (acted->isEditing())
                        typedInto = QStringLiteral("%1 column %2").arg(view->objectName()).arg(column);
                    settle(2);
                }
            }
        if (!typedInto.isEmpty()) {
            if (!state(1) || !state(2) || state(3))
                faults << QStringLiteral("%1: after a change in %2 Save %3, Cancel %4, Delete %5 (expected on, on, off)")
                              .arg(name, typedInto, onOff(1), onOff(2), onOff(3));
            // Cancel drops the change, with the mouse as a user would.
            if (state(2))
                QTest::mouseClick(buttons.at(2), Qt::LeftButton);
            settle(2);
            if (acted->isEditing())
                acted->cancel();
        }
        if (entry->isEditing())
            entry->cancel();
    };
    // Every item has a dated forecast, so that the daily forecast's Detail
    // page shows a row to delete whichever item its list opens on.
    exec(QStringLiteral("insert into INVENTORYDAILYFORECAST (ITEMCODE, FORECASTDATE, FORECASTQTY) "
                        "select ITEMCODE, current_date, 1 from ITEMMASTER"));
    core::dmModule()->ReadTransaction->commitRetaining();
    for (const QString &routine : QStringList(registered.values())) {
        ui::TScreenForm *form = openRoutine(routine);
        // A record screen: the four record actions over a list and a Detail
        // page.
        if (!form || !form->MasterActions || !form->acAdd || !form->acSave || !form->acCancel || !form->acDelete
            || !form->pcMaster || !form->tsList || !form->tsEntry) {
            closeScreens();
            for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
                delete p;
            continue;
        }
        walkScreen(form, routine, false);
        closeScreens();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
    }

    // The screens of a parent's rows, opened as the parent's screen opens
    // them: on a parent row with one row of their own.
    for (const char *sql :
         {"update ITEMMASTER set ADDONSALESAPPLY=1, BATCHTRACKED=1 where ITEMCODE='BOLT-M8'",
          "insert into ITEMADDONS (ITEMCODE, ADDONTYPE, ADDONCODE, ADDONDEFAULTQTY) values ('BOLT-M8', 'Item Code', "
          "'NUT-M8', 1)",
          "insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('BOLT-M8', 'B1')",
          "insert into INVENTORYFORECAST (ITEMCODE, SITENAME) values ('BOLT-M8', 'Main')",
          "insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, LABOURSTATUS) "
          "values ('INSTALL', 'Installation', 'Hour', 'Active')",
          "insert into LABOURSELLRATES (LABOURCODE, RATELEVEL) values ('INSTALL', 'Trade')",
          "insert into LABOURALTERNATES (LABOURCODE, SCHEDULECODE) values ('INSTALL', 'FITTER')",
          "insert into LABOUROVERRIDETIMES (LABOURCODE, OVERRIDEDATE) values ('INSTALL', '2026-06-01')",
          "insert into PACKINGCONTAINERS (CONTAINERID, CONTAINERSTATUS) values ('C1', 'Empty')"})
        exec(QLatin1String(sql));
    core::dmModule()->ReadTransaction->commitRetaining();
    const std::pair<const char *, QVariantList> parentScreens[] = {
        {"ShowContainers", {false, QString()}},
        {"ShowItemAddOnSales", {QStringLiteral("BOLT-M8")}},
        {"ShowItemBatches", {QStringLiteral("BOLT-M8")}},
        {"ShowItemForecast", {QStringLiteral("BOLT-M8")}},
        {"ShowLabourAlternates", {QStringLiteral("INSTALL")}},
        {"ShowLabourOverrideTimes", {QStringLiteral("INSTALL")}},
        {"ShowLabourRates", {QStringLiteral("INSTALL")}},
    };
    int onParents = 0;
    for (const auto &[routineName, args] : parentScreens) {
        const QString routine = QLatin1String(routineName);
        app::installProviders();
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            before.insert(w);
        const int checkedBefore = checked;
        // A screen that runs modally is walked while it runs, then closed.
        bool walked = false;
        keepScreensOpen = true;
        whenModalUp([](QWidget *w) { return qobject_cast<ui::TScreenForm *>(w) != nullptr; },
                    [&](QWidget *w) {
                        walked = true;
                        QPointer<QWidget> shown(w);
                        settle(3);
                        walkScreen(static_cast<ui::TScreenForm *>(w), routine, true);
                        if (shown)
                            shown->close();
                    },
                    [] {});
        core::CallOpenRoutine(routine, args);
        settle(3);
        modalTimers.reset();
        if (!walked) {
            if (ui::TScreenForm *form = openedScreen(before))
                walkScreen(form, routine, true);
            else
                faults << routine + QStringLiteral(": no screen opened on its parent");
        }
        onParents += checked - checkedBefore;
        // Walked now: no longer one with no record to open.
        unchecked.removeIf([&routine](const QString &n) { return n.endsWith(QStringLiteral("(%1)").arg(routine)); });
        keepScreensOpen = false;
        closeScreens();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
    }
    EXPECT_EQ(onParents, int(std::size(parentScreens)));
    app::installProviders();
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " record-button faults:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
    std::cout << "checked " << checked << " record screens; with no record to open: "
              << unchecked.join(QStringLiteral(", ")).toStdString() << std::endl;
}

// Every screen's Reports button lists the reports the company holds for
// it. The reports of the company (seeded and the demo's own) name their
// screen as the Reports buttons do: a name no button carries is one that
// no screen ever lists. Each built screen's Reports button, clicked on the
// open screen, lists at least one report when the company holds some for
// that screen.
TEST_F(PlaceholderWalkTest, EveryReportsButtonListsTheReportsHeldForItsScreen)
{
    const common::ScreenReportsButton kButtons[] = {
#include "common/screenreports_data.inc"
    };
    // Outputs run by name from a window without a Reports button.
    const QHash<QString, QString> runByName = {
        {QStringLiteral("Customer Aging"), QStringLiteral("the aging run's own dialog prints it")},
        {QStringLiteral("Point of Sale"), QStringLiteral("the sale and payment screens print the sale by name")},
    };
    core::TdmModule *dm = core::dmModule();
    ASSERT_TRUE(dm && dm->MainActions);
    // The reports held per group and screen name.
    QHash<QString, QStringList> held;
    const QString all = rows(QStringLiteral("select OUTPUTGROUP, trim(SPECIFICSCREEN), OUTPUTNAME from OUTPUTMASTER "
                                            "where OUTPUTTYPE = 0 and coalesce(trim(SPECIFICSCREEN), '') <> '' "
                                            "and coalesce(REPORTORFORM, '') <> 'Form'"));
    for (const QString &row : all.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList v = row.split(QLatin1Char('|'));
        held[v.value(0) + QLatin1Char('|') + v.value(1)] << v.value(2);
    }
    ASSERT_FALSE(held.isEmpty());
    QStringList faults;
    QSet<QString> buttonScreens;
    for (const common::ScreenReportsButton &b : kButtons)
        if (ui::TAction *a = dm->MainActions->find(QLatin1String(b.action)))
            buttonScreens.insert(a->category() + QLatin1Char('|') + QLatin1String(b.specificScreen));
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (!buttonScreens.contains(it.key()) && !runByName.contains(it.key().section(QLatin1Char('|'), 1)))
            faults << QStringLiteral("%1 name the screen \"%2\" of group %3, which no Reports button lists")
                          .arg(it.value().join(QStringLiteral(", ")), it.key().section(QLatin1Char('|'), 1),
                               it.key().section(QLatin1Char('|'), 0, 0));

    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTYLE, ORDERSTATUS, CUSTOMER) "
                        "values ('WALK1', 'DELIVERY', 'Delivery', 'Open', 'Harbour Marine')"));
    core::dmModule()->ReadTransaction->commitRetaining();
    int checked = 0;
    for (const QString &routine : QStringList(registered.values())) {
        ui::TScreenForm *form = openRoutine(routine);
        if (form) {
            activate(form);
            const QString formClass = core::FormClassName(form);
            for (const common::ScreenReportsButton &b : kButtons) {
                ui::TAction *action = dm->MainActions->find(QLatin1String(b.action));
                auto *popup = form->findChild<QMenu *>(QLatin1String(b.popup));
                if (formClass != QLatin1String(b.formClass) || !action || !popup)
                    continue;
                const QStringList reports =
                    held.value(action->category() + QLatin1Char('|') + QLatin1String(b.specificScreen));
                if (reports.isEmpty())
                    continue;
                // The button that drops the pop-up, clicked as a user does.
                QToolButton *button = nullptr;
                for (QToolButton *t : form->findChildren<QToolButton *>())
                    if (t->menu() == popup || t->objectName() == QLatin1String("btnReports"))
                        button = t;
                ++checked;
                if (!button || !button->isVisibleTo(form)) {
                    faults << QStringLiteral("%1: no Reports button for %2")
                                  .arg(form->windowTitle(), reports.join(QStringLiteral(", ")));
                    continue;
                }
                QTest::mouseClick(button, Qt::LeftButton);
                settle(3);
                if (popup->actions().isEmpty())
                    faults << QStringLiteral("%1: Reports lists nothing; the company holds %2")
                                  .arg(form->windowTitle(), reports.join(QStringLiteral(", ")));
            }
        }
        closeScreens();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
    }
    app::installProviders();
    EXPECT_GT(checked, 3);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " Reports faults:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace

namespace {

// ------------------------------------------ what a maximised screen shows a user

// A date or a time in the database's own form ("2026-12-30",
// "2026-12-30T08:14:17.871", "2026-12-30 08:14") anywhere in a text.
const QRegularExpression kIsoDate(
    QStringLiteral("(^|[^0-9])\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}|$|[^0-9])"));

bool insideItemView(const QWidget *w, const QWidget *top)
{
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// The texts in ISO form that the page's fields and the grids' cells show.
QStringList isoDatesShown(QWidget *page, const QString &where)
{
    QStringList found;
    const auto look = [&](const QString &what, const QString &text) {
        if (kIsoDate.match(text).hasMatch())
            found << QStringLiteral("%1: %2 reads \"%3\"").arg(where, what, text);
    };
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible() || insideItemView(w, page))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            look(edit->objectName(), edit->text());
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            look(spin->objectName(), spin->text());
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            look(combo->objectName(), combo->currentText());
    }
    for (QAbstractItemView *view : page->findChildren<QAbstractItemView *>()) {
        QAbstractItemModel *model = view->model();
        if (!view->isVisible() || !model)
            continue;
        for (int row = 0; row < std::min(model->rowCount(), 40); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
                const QString caption = model->headerData(column, Qt::Horizontal).toString();
                look(QStringLiteral("%1 row %2 \"%3\"").arg(view->objectName()).arg(row).arg(caption), text);
            }
    }
    return found;
}

// The captions that the columns of the page's grids cut short, measured
// with the header's font: a caption fits on one line, or on as many lines
// as the header's height holds when it wraps its captions.
QStringList elidedCaptions(QWidget *page, const QString &where)
{
    QStringList found;
    for (QTableView *view : page->findChildren<QTableView *>()) {
        QHeaderView *header = view->horizontalHeader();
        QAbstractItemModel *model = view->model();
        if (!view->isVisible() || !header->isVisible() || !model)
            continue;
        const QFontMetrics metrics(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const bool wraps = header->defaultAlignment() & Qt::TextWordWrap;
        const int lines = wraps ? std::max(1, (header->height() - 2 * margin) / metrics.lineSpacing()) : 1;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString caption = model->headerData(section, Qt::Horizontal).toString();
            const int room = header->sectionSize(section) - 2 * margin;
            const QRect needed = metrics.boundingRect(QRect(0, 0, room, 10000),
                                                      wraps ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine), caption);
            if (needed.width() > room || needed.height() > lines * metrics.lineSpacing())
                found << QStringLiteral("%1: %2 \"%3\" %4 px wide, needs %5 px on %6 line(s)")
                             .arg(where, view->objectName(), caption)
                             .arg(header->sectionSize(section))
                             .arg(needed.width() + 2 * margin)
                             .arg(lines);
        }
    }
    return found;
}

// The page's scroll areas and grids that scroll sideways, but for a grid
// whose columns are a run of periods (a budget's 36 months), which cannot
// fit any screen and says so with its "wideByDesign" property.
QStringList sidewaysScrolling(QWidget *page, const QString &where)
{
    QStringList found;
    for (QAbstractScrollArea *area : page->findChildren<QAbstractScrollArea *>())
        if (area->isVisible() && area->horizontalScrollBar()->isVisible() && !area->property("wideByDesign").toBool())
            found << QStringLiteral("%1: %2 (%3) scrolls sideways")
                         .arg(where, area->objectName(), QString::fromLatin1(area->metaObject()->className()));
    return found;
}

// Every built screen, opened maximised on the laptop screen, reads as a user
// reads it on each of its pages: no date or time in the database's own form
// in a field or a grid's cell, every column's caption whole (on two lines
// where the header wraps), and a Detail page that needs no sideways scroll.
TEST_F(PlaceholderWalkTest, EveryBuiltScreenShowsDatesCaptionsAndPagesWhole)
{
    // Rows with dates and times for the lists that would be empty: an
    // accounting batch sent, a job task ordered and required.
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTYLE, ORDERSTATUS, CUSTOMER) "
                        "values ('WALK1', 'DELIVERY', 'Delivery', 'Open', 'Harbour Marine')"));
    exec(QStringLiteral("update JOBTASKS set TASKSTARTDATE = '2027-01-10', REQUIREDDATE = '2027-01-15' "
                        "where ORDERNUMBER = 'J1001'"));
    exec(QStringLiteral("update SYSTEMMASTER set GLPOSTINGLASTTIME = '2026-12-30 08:14:17.871'"));
    exec(QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS, BATCHFILEDATESENT, SYSUNIQUEID) "
                        "values (7, 'Batch Failed', '2026-12-30 08:14:17.871', gen_id(SYSUNIQUEID, 1))"));
    core::dmModule()->ReadTransaction->commitRetaining();
    QStringList isoDates, elided, sideways;
    int looked = 0;
    for (const QString &routine : QStringList(registered.values())) {
        ui::TScreenForm *form = openRoutine(routine);
        if (!form) {
            closeScreens();
            continue;
        }
        form->showMaximized();
        settle(3);
        ++looked;
        const QString name = QStringLiteral("%1 (%2)").arg(form->windowTitle(), routine);
        const auto lookAt = [&](const QString &page, bool detail) {
            const QString where = page.isEmpty() ? name : name + QStringLiteral(", ") + page;
            isoDates << isoDatesShown(form, where);
            elided << elidedCaptions(form, where);
            if (detail)
                sideways << sidewaysScrolling(form->tsEntry, where);
        };
        auto *tabs = form->pcMaster ? form->pcMaster : form->findChild<QTabWidget *>(QStringLiteral("pcMaster"));
        if (!tabs)
            lookAt(QString(), false);
        else {
            // The Detail page shows the list's first record.
            if (form->tsEntry && form->qryMaster_ && form->qryMaster_->isActive() && !form->qryMaster_->isEmpty())
                form->showEntryPage();
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                settle(2);
                if (tabs->currentIndex() != page)
                    continue;
                lookAt(tabs->tabText(page).remove(QLatin1Char('&')), form->tsEntry && tabs->widget(page) == form->tsEntry);
            }
        }
        closeScreens();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
    }
    app::installProviders();
    EXPECT_GT(looked, 50);
    EXPECT_TRUE(isoDates.isEmpty()) << isoDates.size() << " dates in the database's form:\n  "
                                    << isoDates.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(elided.isEmpty()) << elided.size() << " captions cut short:\n  "
                                  << elided.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(sideways.isEmpty()) << sideways.size() << " Detail pages scrolling sideways:\n  "
                                    << sideways.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace
