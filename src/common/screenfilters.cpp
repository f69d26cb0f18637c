/*
 * Restricts a screen's list in two ways that meet on the same dataset as named conditions.
 * Standing conditions are looked up by user and screen name, then written to the dataset as
 * numbered conditions before it is opened. Quick filters are only read here and turned into
 * checkable buttons, each carrying its condition text; nothing is filtered until a click reaches
 * FilterClickEvent, which uses the button's caption as the condition's name. The two entry points
 * for standing conditions share one routine and differ in how they name the screen.
 */
#include "common/screenfilters.h"

#include "core/screenimages.h"

#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/screenmenus.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QStyle>
#include <QToolBar>

namespace common {

namespace {

const QString kOperationsCentre = QStringLiteral("Operations Centre");

// The areas of the Operations Centre, in the order of their buttons' tags
// (1 to 7).
const QStringList &operationsCentreAreas()
{
    // The query in BuildScreenFilterBar spells out seven SCREENNAME parameters, so a change to
    // this list needs the same change there. The order decides the tags.
    static const QStringList areas{QStringLiteral("OC Customer"),      QStringLiteral("OC Supplier"),
                                   QStringLiteral("OC Customer Asset"), QStringLiteral("OC Manufacturing"),
                                   QStringLiteral("OC Sales"),          QStringLiteral("OC Jobs"),
                                   QStringLiteral("OC Purchasing")};
    return areas;
}

bool isPickList(const QWidget *screen)
{
    return screen->objectName().contains(QLatin1String("frmqryLookup"));
}

QString pickListTable()
{
    // Only the part before the first comma counts: "ITEMS, UNITS" gives "ITEMS".
    return lookupState().LookupTableName.section(QLatin1Char(','), 0, 0).trimmed();
}

bool applyStored(const QString &screenName, db::SqlDataSet &dataSet)
{
    const QVariant found = db::selectValue(core::companyDatabase(),
                                           QStringLiteral("Select FILTERCONDITION from SYSTEMSCREENCONDITIONS"
                                                          " where USERNAME=:USERNAME"
                                                          " and SCREENNAME=:SCREENNAME"),
                                           {{QStringLiteral("USERNAME"), core::run().CurrentUserName},
                                            {QStringLiteral("SCREENNAME"), screenName}},
                                           core::companyReadTransaction());
    // No stored row leaves the dataset untouched, not even opened; the caller has to open it on
    // false.
    if (!found.isValid())
        return false;
    const QStringList lines = found.toString().split(QLatin1Char('\n'));
    // Each line becomes a condition numbered from 0: "A=1" and "B=2" on two lines give User_0 and
    // User_1. The trailing carriage return is cut so that it does not end up in the condition.
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString name = QStringLiteral("User_") + QString::number(i);
        // On a second call for the same dataset the name exists already; its text is replaced and
        // it is switched on again instead of being added twice.
        if (dataSet.hasCondition(name)) {
            dataSet.setConditionText(name, line);
            dataSet.setConditionEnabled(name, true);
        } else {
            dataSet.addCondition(name, line, true);
        }
    }
    // The conditions are applied before a closed dataset is opened, so that its first read is
    // already restricted.
    dataSet.applyConditions();
    if (!dataSet.isActive())
        dataSet.open();
    return true;
}

} // namespace

QString ScreenConditionName(const QWidget *Screen)
{
    if (!Screen)
        return QString();
    if (Screen->objectName() == QLatin1String("frmCustomerStats"))
        return QStringLiteral("Customers");
    if (isPickList(Screen)) {
        const QString number = QString::number(Screen->property("tag").toInt());
        // The number wins only when this user has a row under it; otherwise the conditions are
        // shared by the pick lists that start from the same table.
        return ScreenConditionExists(number) ? number : QStringLiteral("Lookup-") + pickListTable();
    }
    return core::NormaliseScreenCaption(Screen->windowTitle());
}

bool ScreenConditionExists(const QString &ScreenName)
{
    // Field names and values are paired by position, one per line, so both texts must keep the
    // same order.
    return RecordExistsByFieldList(QStringLiteral("SYSTEMSCREENCONDITIONS"), QStringLiteral("USERNAME\nSCREENNAME"),
                                   core::run().CurrentUserName + QLatin1Char('\n') + ScreenName);
}

bool ApplyScreenFilterConditions(QWidget *Screen, db::SqlDataSet &DataSet)
{
    // The length is taken from the caption as the window shows it, before ScreenConditionName
    // shortens or replaces it.
    if (!Screen || Screen->windowTitle().size() > 50)
        return false;
    return applyStored(ScreenConditionName(Screen), DataSet);
}

bool ApplyScreenFilterConditionsToQuery(QWidget *Screen, db::SqlDataSet &Query)
{
    if (!Screen)
        return false;
    // Unlike ScreenConditionName, this has no "Lookup-" fallback and no fixed name for the
    // customer statistics, which go by their caption here.
    const QString name = isPickList(Screen) ? QString::number(Screen->property("tag").toInt())
                                            : core::NormaliseScreenCaption(Screen->windowTitle());
    return applyStored(name, Query);
}

bool ScreenMayHaveFilterBar(const QString &Caption)
{
    if (Caption == kOperationsCentre)
        return true;
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return false;
    const core::RepositoryComboEditor *screens = dm->Repository->findCombo(QStringLiteral("ScreenFilterConditionsCombo"));
    // The caption must equal an item of the combo; a missing combo means no bar.
    return screens && screens->items.contains(Caption);
}

void BuildScreenFilterBar(QWidget *Form)
{
    if (!Form || !ScreenMayHaveFilterBar(Form->windowTitle()))
        return;
    const bool centre = Form->windowTitle() == kOperationsCentre;
    struct Filter {
        QString area, name, condition;
    };
    QList<Filter> filters;
    {
        // The block ends the query before the widgets are built; the filters are held in the list
        // by then.
        db::Query q(&core::companyDatabase(), core::companyReadTransaction());
        if (centre) {
            q.setSql(QStringLiteral(
                "select SCREENNAME, FILTERNAME, FILTERCONDITION from FILTERSCREENCONDITIONS where (SCREENNAME=:SCREENNAME_1 or SCREENNAME=:SCREENNAME_2"
                " or SCREENNAME=:SCREENNAME_3 or SCREENNAME=:SCREENNAME_4 or SCREENNAME=:SCREENNAME_5 or SCREENNAME=:SCREENNAME_6 or SCREENNAME=:SCREENNAME_7)"
                "and ((SPECIFICUSER=0) or (SPECIFICUSER=1 and USERNAME=:USERNAME))"));
            // Parameters count from 1 and the list from 0, so the first area goes to SCREENNAME_1.
            for (int i = 0; i < operationsCentreAreas().size(); ++i)
                q.setParam(QStringLiteral("SCREENNAME_") + QString::number(i + 1), operationsCentreAreas().at(i));
        } else {
            q.setSql(QStringLiteral(
                "select FILTERNAME, FILTERCONDITION from FILTERSCREENCONDITIONS where SCREENNAME=:SCREENNAME and ((SPECIFICUSER=0) or (SPECIFICUSER=1 and USERNAME=:USERNAME))"));
            q.setParam(QStringLiteral("SCREENNAME"), Form->windowTitle());
        }
        q.setParam(QStringLiteral("USERNAME"), core::run().CurrentUserName);
        q.execute();
        // The centre's query returns SCREENNAME first, which moves the filter's name and condition
        // one column to the right.
        const int first = centre ? 1 : 0;
        while (q.next())
            filters << Filter{centre ? q.value(0).toString() : QString(), q.value(first).toString(),
                              db::resolveBlob(q.value(first + 1)).toString()};
    }
    if (filters.isEmpty())
        return;
    RemoveScreenBar(Form, QStringLiteral("ScreenFilterBar"));
    QToolBar *bar = DockScreenBar(Form, centre ? QStringLiteral("tsList") : QStringLiteral("pnlList"),
                                  Form->objectName() + QStringLiteral("FilterDock"));
    bar->setObjectName(QStringLiteral("ScreenFilterBar"));
    bar->setWindowTitle(QStringLiteral("Filter"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *group = new QActionGroup(bar);
    group->setExclusive(true);
    const auto addButton = [&](const QString &caption) {
        QAction *a = bar->addAction(caption);
        // The exclusive group keeps one button pressed at a time. The lambda has the action as its
        // context, so the connection ends with the button.
        a->setCheckable(true);
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, a, [a] { FilterClickEvent(a); });
        return a;
    };
    // setChecked does not emit triggered, so pressing "All" here runs no filter.
    addButton(QStringLiteral("All"))->setChecked(true);
    const QIcon glyph = core::GeneralImage(7);
    for (const Filter &f : std::as_const(filters)) {
        QAction *a = addButton(f.name);
        // FilterClickEvent reads the condition text back from this property.
        a->setProperty("description", f.condition);
        a->setIcon(glyph);
        // "OC Supplier" gets tag 2; an area not in the list would get 0, as indexOf gives -1.
        if (centre)
            a->setProperty("tag", int(operationsCentreAreas().indexOf(f.area)) + 1);
    }
    // The parent is the dock made by DockScreenBar; hiding it hides the whole strip, where hiding
    // the bar alone would leave the empty dock in the layout.
    if (centre)
        bar->parentWidget()->hide();
}

} // namespace common
