/*
 * Builds and runs the bars above a screen's list, above all the related bar, which mirrors the
 * screen's links menu. The buttons hold no pointer to their menu entries: a click finds the screen
 * from the button, then the entry by its caption, and triggers that entry. Captions are therefore
 * the shared key between menu, bar, stored layout and Customise list, and are compared with
 * accelerator marks removed. Each bar sits in a dock widget whose name ends in "Dock", which
 * placing and removing rely on. Visibility comes from three sides: the command's, the user's
 * layout and the screen itself.
 */
#include "common/screenmenus.h"

#include "common/datasetops.h"
#include "common/recordscreen.h"
#include "core/actiondispatch.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/screenimages.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace common {

namespace {

QWidget *activeScreenForm()
{
    // activeWindow belongs to QApplication; a process with only a core application gets null
    // instead.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
}

// The screen an entry belongs to: the window of the bar or menu that holds
// it, else the active form.
QWidget *screenOf(QAction *entry)
{
    if (entry)
        for (QObject *o : entry->associatedObjects())
            if (auto *w = qobject_cast<QWidget *>(o)) {
                // A menu of a bar's button: the bar's window.
                if (qobject_cast<QMenu *>(w))
                    w = w->parentWidget() && !qobject_cast<QMenu *>(w->parentWidget()) ? w->parentWidget() : nullptr;
                // A menu without a parent, or nested in another menu, leads to no window here, and
                // the next associated object is tried.
                if (w)
                    return w->window();
            }
    return activeScreenForm();
}

bool isInquiryScreen(const QWidget *form)
{
    // A part of the name is enough, so names with something added before or after count too.
    return form->objectName().contains(QLatin1String("frmInquiry"));
}

// Depth first as the links menu reads: each top entry's sub-entries, then
// the entry itself.
QAction *findMenuEntry(QMenu *menu, const QString &caption)
{
    // A sub-entry is found before the top entry that holds it, even when both have the same
    // caption. Only one level of sub-menus is searched, and the caption must come in without
    // accelerator marks.
    for (QAction *top : menu->actions()) {
        if (top->isSeparator())
            continue;
        if (QMenu *sub = top->menu())
            for (QAction *a : sub->actions())
                if (!a->isSeparator() && StripCaptionAmpersands(a->text()) == caption)
                    return a;
        if (StripCaptionAmpersands(top->text()) == caption)
            return top;
    }
    return nullptr;
}

void customiseRelatedBar(QWidget *form, QToolBar *bar, QAction *button)
{
    const QString key = RelatedToolbarKey(form);
    const QString stored = LoadRelatedToolbarInfo(key);
    // The button's status tip carries the captions of the whole bar, one per line, as
    // BuildRelatedToolbar stored them; the saved layout goes along as the current choice.
    const QString chosen =
        core::CallOpenRoutine(QStringLiteral("ShowCustomize"), {button->statusTip(), stored, QStringLiteral("Customise")})
            .toString();
    // A blank answer leaves both the stored layout and the bar as they were.
    if (chosen.trimmed().isEmpty())
        return;
    SaveRelatedToolbarInfo(key, chosen);
    ApplyRelatedToolbarInfo(bar, chosen);
}

bool isEditViewScreen(const QWidget *form)
{
    return form->objectName().contains(QLatin1String("frmEditForm"));
}

// The picture of a button by the rules of its caption; blank when none.
QString relatedGlyph(const QAction *entry, const QString &caption)
{
    // Any entry with a status tip gets the script picture, whatever its caption says.
    if (!entry->statusTip().isEmpty())
        return QStringLiteral("AAAScript");
    if (core::dmImages().IsTypeScreen(caption))
        return QStringLiteral("AAATypes");
    // The first part found in the caption decides, so the order matters: "Inquiry - Images" holds
    // "Images", which stands before "Inquiry -", and gets AAAImages. The comparison minds upper
    // and lower case.
    static const std::pair<const char *, const char *> kinds[] = {
        {"Properties", "AAAProperties"},
        {"Images", "AAAImages"},
        {"Inquiry -", "AAAInquiry"},
        {"Analysis -", "AAAAnalysis"},
        {"Pivot -", "AAAPivot"},
        {"Chart -", "AAAChart"},
        {"Pricing", "AAAPricing"},
        {"History Notes", "AAAHistory Notes"},
        {"Documents", "AAADocuments"},
        {"Docs", "AAADocuments"},
        {"Costing", "AAACosting"},
        {"Dimensions", "AAADimensions"},
        {"Create Required", "AAACreate Required"},
        {"Quote Options", "AAAQuote Options"},
        {"Drag && Drop", "AAADrag and Drop"},
        {"Drag & Drop", "AAADrag and Drop"},
    };
    for (const auto &[part, glyph] : kinds)
        if (caption.contains(QLatin1String(part)))
            return QLatin1String(glyph);
    // As a last resort the caption serves as the picture's own name, if there is a picture under
    // it.
    return core::dmImages().GetBMPIndex(caption) >= 0 ? caption : QString();
}

void setGlyph(QAction *button, const QString &glyph)
{
    // The name is kept beside the icon, since the icon itself does not tell which picture it came
    // from.
    button->setProperty("glyph", glyph);
    button->setIcon(core::dmImages().ActionBmps(core::dmImages().GetBMPIndex(glyph)));
}

// Lays the bar's buttons out in the given order, each shown button after
// the first in a group of its own.
void arrangeBar(QToolBar *bar, const QList<QAction *> &order)
{
    // actions() returns a copy, so the bar can be emptied while looping. Separators are deleted
    // because new ones are made below; buttons are only taken off, and one missing from the given
    // order would not come back.
    for (QAction *a : bar->actions()) {
        bar->removeAction(a);
        if (a->isSeparator())
            delete a;
    }
    bool first = true;
    // Hidden buttons are put on the bar as well, without a separator, so that they can still be
    // found and shown later. With A, a hidden B, and C, the bar holds A, B, separator, C and shows
    // two groups.
    for (QAction *a : order) {
        if (a->isVisible()) {
            if (!first)
                bar->addSeparator();
            first = false;
        }
        bar->addAction(a);
        // A button of a sub-menu drops its menu at once, whatever order
        // laid the bar out.
        if (a->menu())
            if (auto *tool = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                tool->setPopupMode(QToolButton::InstantPopup);
    }
}

// A button's caption as the user reads it (and as the stored layout and
// the Customise list keep it).
QString shownCaption(const QAction *button)
{
    // The suffix is cut before the marks, as the button's own text still holds its ampersands
    // doubled.
    return StripCaptionAmpersands(StripPipeSuffix(button->text()));
}

QList<QAction *> barButtons(QToolBar *bar)
{
    // Hidden buttons are included; those inside a button's sub-menu are not.
    QList<QAction *> buttons;
    for (QAction *a : bar->actions())
        if (!a->isSeparator())
            buttons << a;
    return buttons;
}

} // namespace

void RelatedScriptClickEvent(QAction *Item)
{
    if (!Item)
        return;
    // The form is recorded before the script runs. Without an active window the screens recorded
    // earlier stay.
    if (QWidget *form = activeScreenForm())
        core::run().LastActiveScreen = core::run().ScriptSourceScreen = form;
    // A false answer ends the click here and no script runs.
    if (!core::LogUsageWhenLogging(QStringLiteral("Script"), StripCaptionAmpersands(Item->text()),
                                   QStringLiteral("Related Script")))
        return;
    // The script is named by the tool tip, while the usage log gets the caption.
    core::scriptHost().RunCustomScript(Item->toolTip(), false, false, false);
}

void OrderScriptClick(QAction *Button)
{
    if (!Button)
        return;
    // The screen comes from the button's own window, so the right form is used even when another
    // window is active.
    QWidget *form = screenOf(Button);
    if (form) {
        const QString lines = form->objectName() == QLatin1String("frmJobCalendar") ? QStringLiteral("qryMaster_")
                                                                                    : QStringLiteral("qryDetailLines_");
        // A row still being edited is posted first, so the script does not start with the user's
        // changes pending. A screen without this dataset just goes on.
        if (auto *dataSet = form->findChild<db::DataSet *>(lines); dataSet && dataSet->isEditing())
            PostDataSetWithRetry(*dataSet);
        core::run().LastActiveScreen = core::run().ScriptSourceScreen = form;
    }
    // The button's text is passed on as it stands, ampersands included.
    core::scriptHost().RunCustomScript(Button->text(), false, false, false);
}

void RelatedClickEvent(QAction *Button)
{
    if (!Button)
        return;
    QWidget *form = screenOf(Button);
    if (!form)
        return;
    // Customise has no menu entry behind it, so it is handled before the menu is searched.
    if (StripCaptionAmpersands(Button->text()) == QLatin1String("Customise")) {
        if (auto *bar = form->findChild<QToolBar *>(QStringLiteral("RelatedBar")))
            customiseRelatedBar(form, bar, Button);
        return;
    }
    // Both sides as they are shown: the accelerator marks taken out.
    const QString caption = StripCaptionAmpersands(StripPipeSuffix(Button->text()));
    QMenu *menu = form->findChild<QMenu *>(isInquiryScreen(form) ? QStringLiteral("mnuGoto") : QStringLiteral("pmnuLinks"));
    if (!menu)
        return;
    // Triggering the menu entry runs whatever the screen connected to it, so bar and menu act
    // alike. With equal captions the first match runs for each of the buttons.
    if (QAction *entry = findMenuEntry(menu, caption))
        entry->trigger();
}

void FilterClickEvent(QAction *Button)
{
    if (!Button)
        return;
    QWidget *form = screenOf(Button);
    if (!form)
        return;
    const QString name = form->objectName();
    // Two screens keep their list under another dataset name; the rest use qryMaster_.
    const QString dataSetName = name == QLatin1String("frmDragList")          ? QStringLiteral("qrySearch_")
                                : name == QLatin1String("frmActivityCentre") ? QStringLiteral("qryActivityList_")
                                                                              : QStringLiteral("qryMaster_");
    auto *dataSet = form->findChild<db::SqlDataSet *>(dataSetName);
    if (!dataSet)
        return;
    ui::TGridDBTableView *view =
        name == QLatin1String("frmActivityCentre") ? nullptr : form->findChild<ui::TGridDBTableView *>(QStringLiteral("DBView"));
    auto *bar = form->findChild<QToolBar *>(QStringLiteral("ScreenFilterBar"));
    // Without the bar the earlier filter could not be switched off, so nothing is changed.
    if (!bar)
        return;
    // Every filter of the bar is switched off first, which leaves at most one on after the click.
    // Conditions whose names are not captions on the bar, such as the standing ones, keep their
    // state.
    for (QAction *a : bar->actions())
        if (dataSet->hasCondition(a->text()))
            dataSet->setConditionEnabled(a->text(), false);
    const QString caption = Button->text();
    // "All" needs no condition of its own: switching the others off is its whole effect.
    if (caption != QLatin1String("All")) {
        const QString condition = Button->property("description").toString();
        // A filter clicked before is still on the dataset, so it is updated and enabled; only the
        // first click adds it.
        if (dataSet->hasCondition(caption)) {
            dataSet->setConditionText(caption, condition);
            dataSet->setConditionEnabled(caption, true);
        } else {
            dataSet->addCondition(caption, condition, true);
        }
    }
    // Reopening rebuilds the grid's columns from the fields: the captions
    // the screen gave them are put back.
    QStringList captions;
    // The captions must be collected before applyConditions, as they are gone afterwards.
    if (view)
        for (ui::TGridColumn *c : view->columns())
            captions << c->caption();
    dataSet->applyConditions();
    // Captions return by position, and the double limit copes with a changed number of columns:
    // five captions and four columns put back four.
    if (view)
        for (int i = 0; i < captions.size() && i < view->columnCount(); ++i)
            view->column(i)->setCaption(captions.at(i));
}

QAction *FindBarItemLinkByCaption(QToolBar *Bar, const QString &Caption)
{
    return FindBarLinkByCaption(Bar, Caption);
}

bool BarHasCaption(QToolBar *Bar, const QString &Caption)
{
    return FindBarLinkByCaption(Bar, Caption) != nullptr;
}

// Finds the command behind a menu entry. An entry that is a TAction is its own command; otherwise
// the name leads there, "mnuJobCosts" standing for "acJobCosts". The main actions are asked first
// and win over the form's MasterActions. Null means that no command was found, which callers take
// as no restriction.
const QAction *MenuItemAction(const QAction *MenuItem, const QWidget *Form)
{
    if (!MenuItem)
        return nullptr;
    if (qobject_cast<const ui::TAction *>(MenuItem))
        return MenuItem;
    const QString name = MenuItem->objectName();
    if (!name.startsWith(QLatin1String("mnu")))
        return nullptr;
    const QString action = QStringLiteral("ac") + name.mid(3);
    if (core::TdmModule *dm = core::dmModule(); dm && dm->MainActions)
        if (const ui::TAction *a = dm->MainActions->find(action))
            return a;
    if (Form)
        if (auto *own = Form->findChild<ui::TActionList *>(QStringLiteral("MasterActions")))
            return own->find(action);
    return nullptr;
}

bool IsMenuItemShown(const QAction *MenuItem, const QWidget *Form)
{
    // This one caption is kept off the bar whatever its rights or visibility.
    if (!MenuItem || StripCaptionAmpersands(MenuItem->text()) == QLatin1String("Item Traceability")
        || !MenuItem->isVisible())
        return false;
    const QAction *action = MenuItemAction(MenuItem, Form);
    // Both must be visible when there is a command; an entry without one depends on itself alone.
    return !action || action->isVisible();
}

void BindLinksToCommands(QWidget *Form)
{
    if (!Form)
        return;
    QMenu *links = Form->findChild<QMenu *>(isInquiryScreen(Form) ? QStringLiteral("mnuGoto") : QStringLiteral("pmnuLinks"));
    if (!links)
        return;
    // Sub-entries are taken along one level deep, the same depth findMenuEntry searches.
    QList<QAction *> entries;
    for (QAction *top : links->actions()) {
        entries << top;
        if (QMenu *sub = top->menu())
            entries << sub->actions();
    }
    for (QAction *entry : std::as_const(entries)) {
        const QAction *command = entry->isSeparator() ? nullptr : MenuItemAction(entry, Form);
        // An entry that is its own command already carries the command's visibility and needs no
        // link.
        if (!command || command == entry)
            continue;
        // The user's rights hide the command; its entry goes with it.
        entry->setVisible(command->isVisible());
        // The entry is the context object, so the connection ends when the entry is deleted. The
        // command's state overwrites the entry's own at each change.
        QObject::connect(command, &QAction::visibleChanged, entry,
                         [entry, command] { entry->setVisible(command->isVisible()); });
    }
}

void ShowRelatedEntry(QWidget *Form, QAction *Entry, bool Shown)
{
    if (!Form || !Entry)
        return;
    // The menu entry follows even when there is no bar, or no button for it.
    Entry->setVisible(Shown);
    auto *bar = Form->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
    if (!bar)
        return;
    // Only a button the screen hid comes back: one the user's layout
    // leaves out stays out.
    static const char *const hiddenByScreen = "hiddenByScreen";
    const QString caption = StripCaptionAmpersands(Entry->text());
    for (QAction *button : barButtons(bar)) {
        if (shownCaption(button) != caption)
            continue;
        // The mark is set only on a button that was visible. If the user's layout had already
        // hidden "Costing", hiding its entry sets no mark, and showing the entry later leaves the
        // button hidden.
        if (!Shown && button->isVisible()) {
            button->setProperty(hiddenByScreen, true);
            button->setVisible(false);
        } else if (Shown && button->property(hiddenByScreen).toBool()) {
            button->setProperty(hiddenByScreen, false);
            button->setVisible(true);
        }
    }
}

// Puts a user's stored layout on a finished bar: captions in the text are shown in that order, the
// others hidden. The links are read from the bar, so it must hold its buttons already. It runs
// both when the bar is built and after Customise.
void ApplyRelatedToolbarInfo(QToolBar *Bar, const QString &Info)
{
    // A blank layout means that none was stored, and the bar stays as built instead of losing all
    // its buttons.
    if (!Bar || Info.trimmed().isEmpty())
        return;
    QStringList lines = Info.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    QList<QAction *> links = barButtons(Bar);
    // Customise is exempt, since hiding it would take away the way to bring other buttons back.
    for (QAction *a : links)
        if (shownCaption(a) != QLatin1String("Customise"))
            a->setVisible(lines.contains(shownCaption(a)));
    // Line i moves its button to place i and pushes the rest back. Docs, Pricing, Customise with
    // the one line "Pricing" becomes Pricing, Docs, Customise, with Docs hidden. A caption no
    // longer on the bar moves nothing.
    for (int i = 0; i < lines.size() && i < links.size(); ++i) {
        const auto it = std::find_if(links.begin(), links.end(),
                                     [&](QAction *a) { return shownCaption(a) == lines.at(i); });
        if (it != links.end())
            links.move(int(it - links.begin()), i);
    }
    arrangeBar(Bar, links);
}

void RemoveScreenBar(QWidget *Form, const QString &BarName)
{
    auto *bar = Form ? Form->findChild<QToolBar *>(BarName) : nullptr;
    if (!bar)
        return;
    QWidget *dock = bar->parentWidget();
    // A dock goes with the bar inside it. The name test protects any other parent, which may hold
    // more than the bar. The deletion is immediate, so pointers to the bar or its buttons must not
    // be used afterwards.
    if (dock && dock != Form && dock->objectName().endsWith(QLatin1String("Dock")))
        delete dock;
    else
        delete bar;
}

// Makes an empty bar at the top of the named container, or of the form when there is no such
// child. The bar comes back unnamed; the caller has to name it for RemoveScreenBar to find it.
// DockName must end in "Dock", or later bars are placed above it and removing the bar leaves the
// dock behind.
QToolBar *DockScreenBar(QWidget *Form, const QString &Container, const QString &DockName)
{
    QWidget *host = Container.isEmpty() ? nullptr : Form->findChild<QWidget *>(Container);
    if (!host)
        host = Form;
    auto *dock = new QWidget(host);
    dock->setObjectName(DockName);
    auto *row = new QHBoxLayout(dock);
    row->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(dock);
    row->addWidget(bar);
    // The stretch keeps the bar at the left at its own width.
    row->addStretch(1);
    // With another kind of layout, or none, the dock stays a plain child with no place assigned.
    if (auto *box = qobject_cast<QBoxLayout *>(host->layout())) {
        // Below the strips already at the top.
        int at = 0;
        // With two docks and then a list, this stops at 2 and the new dock lands between them and
        // the list. A spacer or nested layout has no widget and ends the count too.
        while (at < box->count() && box->itemAt(at)->widget()
               && box->itemAt(at)->widget()->objectName().endsWith(QLatin1String("Dock")))
            ++at;
        box->insertWidget(at, dock);
    }
    // A child added to a window that is already showing stays hidden until it is shown itself.
    dock->show();
    return bar;
}

void BuildRelatedToolbar(QWidget *Form)
{
    if (!Form)
        return;
    const bool inquiry = isInquiryScreen(Form);
    // On these screens disabled entries count as well, and a button without a picture of its own
    // gets the script picture.
    const bool listed = inquiry || isEditViewScreen(Form);
    QMenu *source = Form->findChild<QMenu *>(inquiry ? QStringLiteral("mnuGoto") : QStringLiteral("pmnuLinks"));
    // The tag is a switch on the links menu that suppresses the bar; inquiry screens ignore it.
    if (!source || source->actions().isEmpty() || (!inquiry && source->property("tag").toInt() == 9999))
        return;
    if (core::GetSystemMasterValue(QStringLiteral("DEACTIVATERELATEDTOOLBAR")).toInt() != 0)
        return;
    core::dmImages();
    RemoveScreenBar(Form, QStringLiteral("RelatedBar"));
    const QList<QAction *> entries = source->actions();
    // An entry counts while it and its command may run.
    const auto usableEntry = [Form](const QAction *e) {
        const QAction *action = MenuItemAction(e, Form);
        return e->isEnabled() && (!action || action->isEnabled());
    };
    int usable = 0;
    // The count matters only to the Operations Centre: none means no bar, more than one adds
    // Customise. The former bar is already removed by then.
    for (QAction *e : entries)
        if (!e->isSeparator() && (listed || usableEntry(e)))
            ++usable;
    const bool centre = Form->windowTitle() == QLatin1String("Operations Centre");
    if (centre && usable == 0)
        return;
    const bool customise = centre && usable > 1;
    QToolBar *bar = DockScreenBar(Form, centre ? QString() : QStringLiteral("pnlList"),
                                  Form->objectName() + QStringLiteral("RelatedDock"));
    bar->setObjectName(QStringLiteral("RelatedBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (centre) {
        bar->setWindowTitle(QStringLiteral("Related"));
        bar->setMovable(false);
        bar->setFloatable(false);
    }
    // The scheduling screen's own filter bar comes right below.
    if (Form->objectName() == QLatin1String("frmConstraintScheduling"))
        if (QWidget *filter = Form->findChild<QWidget *>(QStringLiteral("FilterBar")))
            if (auto *box = qobject_cast<QBoxLayout *>(bar->parentWidget()->parentWidget()->layout());
                box && box->indexOf(filter) >= 0) {
                // The filter is taken out before the dock's index is read, since its removal can
                // shift the dock: filter, dock, list becomes dock, list, and the filter goes in at
                // 1.
                box->removeWidget(filter);
                box->insertWidget(box->indexOf(bar->parentWidget()) + 1, filter);
            }
    const QString info = LoadRelatedToolbarInfo(RelatedToolbarKey(Form));
    QStringList captions;
    QList<QAction *> order;
    const auto button = [&](const QString &caption) {
        // Buttons belong to the bar and are deleted with it, so rebuilding leaves none behind.
        auto *a = new QAction(caption, bar);
        QObject::connect(a, &QAction::triggered, a, [a] { RelatedClickEvent(a); });
        return a;
    };
    for (QAction *entry : entries) {
        // A lone "-" is a separator written as a caption.
        if (entry->isSeparator() || entry->text() == QLatin1String("-") || !IsMenuItemShown(entry, Form))
            continue;
        // The entry's caption as the menu shows it; the button shows it the
        // same, with no accelerator of its own.
        const QString shown = StripCaptionAmpersands(entry->text());
        const QString caption = EscapeAmpersands(shown);
        captions << shown;
        QAction *link = nullptr;
        if (QMenu *sub = entry->menu()) {
            // A sub-menu whose caption is already on the bar is skipped; a plain entry with a
            // repeated caption still gets its button.
            if (std::any_of(order.cbegin(), order.cend(), [&](QAction *a) { return a->text() == caption; }))
                continue;
            link = new QAction(caption, bar);
            setGlyph(link, QStringLiteral("AAAScript"));
            // The bar must be the parent: screenOf climbs from a clicked sub-button through this
            // menu to the bar's window.
            auto *menu = new QMenu(bar);
            for (QAction *s : sub->actions())
                if (!s->isSeparator()) {
                    // Sub-buttons also click through RelatedClickEvent, which finds them because
                    // findMenuEntry looks inside sub-menus.
                    QAction *b = button(EscapeAmpersands(StripCaptionAmpersands(s->text())));
                    setGlyph(b, QStringLiteral("AAAScript"));
                    menu->addAction(b);
                }
            link->setMenu(menu);
        } else {
            link = button(caption);
            QString glyph = relatedGlyph(entry, shown);
            if (glyph.isEmpty() && listed)
                glyph = QStringLiteral("AAAScript");
            if (!glyph.isEmpty())
                setGlyph(link, glyph);
        }
        order << link;
    }
    if (customise) {
        QAction *c = button(QStringLiteral("Customise"));
        // customiseRelatedBar reads the list from here. The captions are the shown ones, so the
        // choice matches shownCaption later.
        c->setStatusTip(captions.join(QLatin1Char('\n')));
        c->setIcon(core::GeneralImage(4));
        order << c;
    }
    // The buttons must be on the bar first, because the next call reads them from it and does
    // nothing for a blank layout.
    arrangeBar(bar, order);
    ApplyRelatedToolbarInfo(bar, info);
}

QAction *FindBarLinkByCaption(QToolBar *Bar, const QString &Caption)
{
    if (!Bar)
        return nullptr;
    // The text is compared as it stands, so ampersands have to match; hidden buttons are found
    // too.
    for (QAction *a : Bar->actions())
        if (a->text() == Caption)
            return a;
    return nullptr;
}

QString StripCaptionAmpersands(const QString &Caption)
{
    QString out;
    for (int i = 0; i < Caption.size(); ++i) {
        if (Caption.at(i) == QLatin1Char('&')) {
            // A pair stands for one real ampersand: "Drag && Drop" gives "Drag & Drop", while
            // "&Jobs" gives "Jobs". Stepping over the second mark keeps it from being read as the
            // start of another pair.
            if (i + 1 < Caption.size() && Caption.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += Caption.at(i);
    }
    return out;
}

QString StripPipeSuffix(const QString &Caption)
{
    // The character before the bar goes with it: "Jobs |" gives "Jobs".
    return Caption.endsWith(QLatin1Char('|')) ? Caption.left(Caption.size() - 2) : Caption;
}

QString RelatedToolbarKey(const QWidget *Form)
{
    if (!Form)
        return QString();
    const QString name = Form->objectName();
    // These forms serve several screens under one object name, so the title is added to give each
    // its own layout: frmEditForm titled "Items" is kept as "frmEditFormItems".
    if (isInquiryScreen(Form) || name == QLatin1String("frmEditForm"))
        return name + Form->windowTitle();
    return name;
}

QString LoadRelatedToolbarInfo(const QString &ToolbarKey)
{
    // Without a row the result is an empty text, which ApplyRelatedToolbarInfo takes as no layout.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select TOOLBARINFO from RELATEDBARS where TOOLBARKEY=:TOOLBARKEY and "
                                          "USERNAME=:USERNAME"),
                           {{QStringLiteral("TOOLBARKEY"), ToolbarKey},
                            {QStringLiteral("USERNAME"), core::run().CurrentUserName}})
        .toString();
}

void SaveRelatedToolbarInfo(const QString &ToolbarKey, const QString &Info)
{
    db::Database &database = core::companyDatabase();
    const QVariantMap key{{QStringLiteral("TOOLBARKEY"), ToolbarKey},
                          {QStringLiteral("USERNAME"), core::run().CurrentUserName}};
    // The count statement has no TOOLBARINFO parameter, so it gets the bare key and only the write
    // gets the full set.
    QVariantMap params = key;
    params.insert(QStringLiteral("TOOLBARINFO"), Info);
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The test and the write share one transaction, and the count decides between update and
        // insert.
        const bool exists = db::selectValue(database,
                                            QStringLiteral("select count(*) from RELATEDBARS where "
                                                           "TOOLBARKEY=:TOOLBARKEY and USERNAME=:USERNAME"),
                                            key, &t)
                                .toInt()
                          > 0;
        db::execSql(database,
                    exists ? QStringLiteral("update RELATEDBARS set TOOLBARINFO=:TOOLBARINFO"
                                            " where TOOLBARKEY=:TOOLBARKEY and USERNAME=:USERNAME")
                           : QStringLiteral("insert into RELATEDBARS (USERNAME,TOOLBARKEY,TOOLBARINFO)"
                                            " values (:USERNAME,:TOOLBARKEY,:TOOLBARINFO)"),
                    params, &t);
    });
}

} // namespace common

namespace common {

QToolButton *MakeRelatedButton(QWidget *Parent, QMenu *LinksMenu)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QStringLiteral("btnRelated"));
    button->setText(QStringLiteral("Related"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // setMenu does not take ownership; the menu must be kept alive by its own parent.
    button->setMenu(LinksMenu);
    return button;
}

QPushButton *MakeReportsButton(QWidget *Parent, QWidget *Screen, const QString &ReportsAction, const QString &MenuName,
                               QMenu *&Menu)
{
    auto *button = new QPushButton(QStringLiteral("Reports"), Parent);
    button->setObjectName(QStringLiteral("btnReports"));
    QMenu *menu = new QMenu(Screen);
    menu->setObjectName(MenuName);
    // The menu is handed back to the caller, but the screen owns it.
    Menu = menu;
    // The action's name is copied into the lambda, as the reference would not last until the
    // click. The screen as context ends the connection with it.
    QObject::connect(button, &QPushButton::clicked, Screen,
                     [ReportsAction, button, menu] { DropDownReports(ReportsAction, button, menu); });
    return button;
}

void AddRelatedLink(QWidget *Screen, ui::TActionList *Actions, QMenu *LinksMenu, const QString &Action,
                    const QString &Caption, const QString &Routine, const std::function<QVariantList()> &Arguments,
                    const std::function<bool()> &Ready)
{
    ui::TAction *a = AddOpenCommand(Actions, Action, QStringLiteral("Links"), Caption, Routine, Arguments, Caption);
    const QString name = a->name();
    QAction *entry = LinksMenu->addAction(Caption);
    // The two-letter prefix is swapped, "acJobCosts" giving "mnuJobCosts"; MenuItemAction reverses
    // this to find the command from the entry.
    entry->setObjectName(QStringLiteral("mnu") + name.mid(2));
    QObject::connect(entry, &QAction::triggered, Screen, [Screen, Actions, name, Ready] {
        // An empty Ready counts as yes; one that returns false cancels the click. Actions is held
        // as a plain pointer and must live as long as the entry can be clicked.
        if (!Ready || Ready())
            RunScreenCommand(Screen, Actions, name);
    });
}

} // namespace common
