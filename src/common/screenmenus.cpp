#include "common/screenmenus.h"

#include "common/datasetops.h"
#include "core/actiondispatch.h"
#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

namespace common {

namespace {

QWidget *activeScreenForm()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
}

// The screen an entry belongs to: the window of the bar or menu that holds
// it, else the active form.
QWidget *screenOf(QAction *entry)
{
    if (entry)
        for (QObject *o : entry->associatedObjects())
            if (auto *w = qobject_cast<QWidget *>(o); w && !qobject_cast<QMenu *>(w))
                return w->window();
    return activeScreenForm();
}

bool isInquiryScreen(const QWidget *form)
{
    return form->objectName().contains(QLatin1String("frmInquiry"));
}

// Depth first as the links menu reads: each top entry's sub-entries, then
// the entry itself.
QAction *findMenuEntry(QMenu *menu, const QString &caption)
{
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
    const QString chosen =
        core::CallOpenRoutine(QStringLiteral("ShowCustomize"), {button->statusTip(), stored, QStringLiteral("Customise")})
            .toString();
    if (chosen.trimmed().isEmpty())
        return;
    SaveRelatedToolbarInfo(key, chosen);
    const QStringList wanted = chosen.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QAction *> listed, others;
    for (QAction *a : bar->actions()) {
        if (a->text() == QLatin1String("Customise")) {
            others << a;
            continue;
        }
        const bool shown = wanted.contains(StripPipeSuffix(a->text()));
        a->setVisible(shown);
        (shown ? listed : others) << a;
    }
    std::sort(listed.begin(), listed.end(), [&](QAction *x, QAction *y) {
        return wanted.indexOf(StripPipeSuffix(x->text())) < wanted.indexOf(StripPipeSuffix(y->text()));
    });
    for (QAction *a : listed + others)
        bar->removeAction(a);
    bar->addActions(listed + others);
}

} // namespace

void RelatedScriptClickEvent(QAction *Item)
{
    if (!Item)
        return;
    if (QWidget *form = activeScreenForm())
        core::run().LastActiveScreen = form;
    if (!core::LogUsageWhenLogging(QStringLiteral("Script"), Item->text(), QStringLiteral("Related Script")))
        return;
    core::scriptHost().RunCustomScript(Item->toolTip(), false, false, false);
}

void OrderScriptClick(QAction *Button)
{
    if (!Button)
        return;
    QWidget *form = screenOf(Button);
    if (form) {
        const QString lines = form->objectName() == QLatin1String("frmJobCalendar") ? QStringLiteral("qryMaster_")
                                                                                    : QStringLiteral("qryDetailLines_");
        if (auto *dataSet = form->findChild<db::DataSet *>(lines); dataSet && dataSet->isEditing())
            PostDataSetWithRetry(*dataSet);
        core::run().LastActiveScreen = form;
    }
    core::scriptHost().RunCustomScript(Button->text(), false, false, false);
}

void RelatedClickEvent(QAction *Button)
{
    if (!Button)
        return;
    QWidget *form = screenOf(Button);
    if (!form)
        return;
    if (Button->text() == QLatin1String("Customise")) {
        if (auto *bar = form->findChild<QToolBar *>(QStringLiteral("RelatedBar")))
            customiseRelatedBar(form, bar, Button);
        return;
    }
    const QString caption = StripPipeSuffix(Button->text());
    QMenu *menu = form->findChild<QMenu *>(isInquiryScreen(form) ? QStringLiteral("mnuGoto") : QStringLiteral("pmnuLinks"));
    if (!menu)
        return;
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
    const QString dataSetName = name == QLatin1String("frmDragList")          ? QStringLiteral("qrySearch_")
                                : name == QLatin1String("frmActivityCentre") ? QStringLiteral("qryActivityList_")
                                                                              : QStringLiteral("qryMaster_");
    auto *dataSet = form->findChild<db::SqlDataSet *>(dataSetName);
    if (!dataSet)
        return;
    ui::TGridDBTableView *view =
        name == QLatin1String("frmActivityCentre") ? nullptr : form->findChild<ui::TGridDBTableView *>(QStringLiteral("DBView"));
    auto *bar = form->findChild<QToolBar *>(QStringLiteral("ScreenFilterBar"));
    if (!bar)
        return;
    for (QAction *a : bar->actions())
        if (dataSet->hasCondition(a->text()))
            dataSet->setConditionEnabled(a->text(), false);
    const QString caption = Button->text();
    if (caption != QLatin1String("All")) {
        const QString condition = Button->property("description").toString();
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
    if (view)
        for (ui::TGridColumn *c : view->columns())
            captions << c->caption();
    dataSet->applyConditions();
    if (view)
        for (int i = 0; i < captions.size() && i < view->columnCount(); ++i)
            view->column(i)->setCaption(captions.at(i));
}

QAction *FindBarLinkByCaption(QToolBar *Bar, const QString &Caption)
{
    if (!Bar)
        return nullptr;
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
    return Caption.endsWith(QLatin1Char('|')) ? Caption.left(Caption.size() - 2) : Caption;
}

QString RelatedToolbarKey(const QWidget *Form)
{
    if (!Form)
        return QString();
    const QString name = Form->objectName();
    if (isInquiryScreen(Form) || name == QLatin1String("frmEditForm"))
        return name + Form->windowTitle();
    return name;
}

QString LoadRelatedToolbarInfo(const QString &ToolbarKey)
{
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
    QVariantMap params = key;
    params.insert(QStringLiteral("TOOLBARINFO"), Info);
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        const bool exists = db::selectValue(database,
                                            QStringLiteral("select count(*) from RELATEDBARS where "
                                                           "TOOLBARKEY=:TOOLBARKEY and USERNAME=:USERNAME"),
                                            key, &t)
                                .toInt()
                          > 0;
        db::execSql(database,
                    exists ? QStringLiteral("update RELATEDBARS set TOOLBARINFO=:TOOLBARINFO where "
                                            "TOOLBARKEY=:TOOLBARKEY and USERNAME=:USERNAME")
                           : QStringLiteral("insert into RELATEDBARS (USERNAME,TOOLBARKEY,TOOLBARINFO) values "
                                            "(:USERNAME,:TOOLBARKEY,:TOOLBARINFO)"),
                    params, &t);
    });
}

} // namespace common
