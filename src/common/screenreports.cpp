/*
 * Refills a screen's Reports pop-up from the database as it is about to show, and runs the report
 * that is chosen. BindReportsButton ties the pop-up to an action name, ReportsMenuPopup finds that
 * name and executes the action, and FillScreenReportsMenu turns an action into a table row, an
 * open screen, a record key and menu items. The key travels in each item's status tip, where
 * ReportsStdClickEvent picks it up, so the two must agree on that place.
 */
#include "common/screenreports.h"

#include "core/actiondispatch.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/outputmenus.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace common {

namespace {

// Searched from the top, by action name or by pop-up and form class together, so the first of two
// matching rows wins.
const ScreenReportsButton kButtons[] = {
#include "screenreports_data.inc"
};

// The open screen of the form class: the active one, else the one the
// command was started from, else the first shown; with WhileMade also one
// not shown yet (a screen that builds its menu while it is made).
QWidget *openReportsScreen(const QString &formClass, bool whileMade)
{
    QWidget *active = QApplication::activeWindow();
    if (active && core::FormClassName(active) == formClass)
        return active;
    QWidget *last = core::run().LastActiveScreen.data();
    if (last && last->isVisible() && core::FormClassName(last) == formClass)
        return last;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && core::FormClassName(w) == formClass)
            return w;
    // Reached only when no shown screen matches, so a hidden screen never takes the place of a
    // visible one.
    if (whileMade)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (core::FormClassName(w) == formClass)
                return w;
    return nullptr;
}

// BindReportsButton writes this property and ReportsMenuPopup reads it.
const char *const kReportsActionProperty = "reportsAction";

} // namespace

const ScreenReportsButton *FindScreenReportsButton(const QString &ActionName)
{
    for (const ScreenReportsButton &b : kButtons)
        if (ActionName.compare(QLatin1String(b.action), Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

bool FillScreenReportsMenu(ui::TAction *Action)
{
    const ScreenReportsButton *row = Action ? FindScreenReportsButton(Action->name()) : nullptr;
    if (!row)
        return false;
    // The assignment board (no key dataset) fills its menu as it is made.
    QWidget *screen = openReportsScreen(QLatin1String(row->formClass), !*row->keyDataSet);
    if (!screen)
        return false;
    auto *popup = screen->findChild<QMenu *>(QLatin1String(row->popup));
    if (!popup)
        return false;
    QString key;
    if (*row->keyDataSet) {
        auto *dataSet = screen->findChild<db::DataSet *>(QLatin1String(row->keyDataSet));
        if (!dataSet)
            return false;
        // The pending lines are written back before their reports are offered.
        if (QLatin1String(row->action) == QLatin1String("acBTNRequiredOrdersReports")
            && screen->metaObject()->indexOfMethod("SaveBackChanges(int)") >= 0)
            QMetaObject::invokeMethod(screen, "SaveBackChanges", Q_ARG(int, 1));
        // A closed dataset or a missing field leaves the key empty and the menu is still filled;
        // only a missing dataset ends the fill.
        if (db::Field *field = dataSet->isActive() ? dataSet->findField(QLatin1String(row->keyField)) : nullptr)
            key = field->value().toString();
    } else {
        key = screen->property("AssignmentProfileName").toString();
    }

    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return false;
    QString group = Action->category();
    QString specificScreen = QLatin1String(row->specificScreen);
    if (!*row->keyDataSet) {
        // The assignment board's reports belong to the board's group and
        // are written for one profile each: the profile is their screen.
        group = specificScreen;
        // The group had to take the row's value before this line replaces it. With a row value of
        // X and the profile Night, the query runs with OUTPUTGROUP X and SPECIFICSCREEN Night.
        specificScreen = key;
    }
    const core::OutputMenuFilter filter(group);
    // Cleared only after the checks above have passed, so a fill that answers false leaves the
    // earlier entries standing.
    popup->clear();
    // The two conditions are appended to the shared select, so that text must already hold a where
    // clause and the OUTPUTGROUP parameter set below.
    db::Query q(dm->IBDatabase,
                QLatin1String(core::kReportOutputsSql)
                    + QStringLiteral(" and SPECIFICSCREEN=:SPECIFICSCREEN and REPORTORFORM<>:REPORTORFORM")
                    + QLatin1String(core::kOutputMenuOrder),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("OUTPUTGROUP"), group);
    q.setParam(QStringLiteral("SPECIFICSCREEN"), specificScreen);
    q.setParam(QStringLiteral("REPORTORFORM"), QStringLiteral("Form"));
    q.execute();
    while (q.next()) {
        const QString name = q.value(1).toString();
        if (!filter.Admits(q.value(0).toString(), name, 0))
            continue;
        // The caption is the output's name and more than a label: the click reads it back to look
        // the output up.
        QAction *item = popup->addAction(name);
        item->setStatusTip(key);
        item->setToolTip(key);
        // The item is also the context object, so the connection goes with it when a later clear()
        // deletes it.
        QObject::connect(item, &QAction::triggered, item, [item] { ReportsStdClickEvent(item); });
    }
    return true;
}

void ReportsStdClickEvent(QAction *Item)
{
    if (!Item)
        return;
    const QString caption = Item->text();
    // A false answer here cancels the report, not just its log entry.
    if (!core::LogUsageWhenLogging(QStringLiteral("Reports"), caption, QStringLiteral("Screen Report")))
        return;
    core::OutputRunArgs args = core::OutputByName(caption, 0);
    // The quotes enclose the name and the value together: a status tip of A100 gives
    // "SCREENPARAM;A100", quotes included.
    args.ConditionValues = QLatin1Char('"') + QStringLiteral("SCREENPARAM;") + Item->statusTip() + QLatin1Char('"');
    core::outputHost().RunOutputByName(args);
}

void ReportsMenuPopup(QMenu *Popup)
{
    if (!Popup)
        return;
    // The action given to the pop-up, else that of the button it drops from,
    // else the table's row of this pop-up on this screen.
    QString actionName = Popup->property(kReportsActionProperty).toString();
    // Both fallbacks below need the screen, so a pop-up without a parent widget works only through
    // the name stored on it.
    QWidget *screen = Popup->parentWidget() ? Popup->parentWidget()->window() : nullptr;
    if (actionName.isEmpty() && screen)
        for (QToolButton *button : screen->findChildren<QToolButton *>())
            if (button->menu() == Popup) {
                if (auto *action = qobject_cast<ui::TAction *>(button->defaultAction()))
                    actionName = action->name();
                // The search ends at the button that owns the pop-up even when its default action
                // gives no name; the table is then tried.
                break;
            }
    if (actionName.isEmpty() && screen)
        for (const ScreenReportsButton &b : kButtons)
            if (Popup->objectName() == QLatin1String(b.popup)
                && core::FormClassName(screen) == QLatin1String(b.formClass)) {
                actionName = QLatin1String(b.action);
                break;
            }
    core::TdmModule *dm = core::dmModule();
    // Without the module, its action list or a matching action, the pop-up opens with the entries
    // it already had.
    if (ui::TAction *action = dm && dm->MainActions ? dm->MainActions->find(actionName) : nullptr)
        action->execute();
}

void BindReportsButton(QToolButton *Button, QMenu *Popup, const QString &ActionName)
{
    if (!Button || !Popup)
        return;
    Popup->setProperty(kReportsActionProperty, ActionName);
    Button->setMenu(Popup);
    Button->setPopupMode(QToolButton::InstantPopup);
    // aboutToShow comes before the menu is displayed and the call is direct, so new entries are in
    // place in time. Every call adds a connection, so a pop-up is bound once.
    QObject::connect(Popup, &QMenu::aboutToShow, Popup, [Popup] { ReportsMenuPopup(Popup); });
}

} // namespace common
