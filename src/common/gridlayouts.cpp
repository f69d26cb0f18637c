/*
 * Stores and restores the current user's screen layouts as table rows found by user name and
 * layout key, and applies them to grid views and pivot grids. A save builds the key, tests whether
 * the row exists and then inserts or updates; a restore builds the same key, loads the stream and
 * hands it to the control, so both sides must form keys alike. Database writes go through one
 * helper that gives each a transaction of its own, while reads use the shared read transaction.
 * Scheduler layouts go to columns of the user or assignment profile row instead, and window sizes
 * go to the current user's settings.
 */
#include "common/gridlayouts.h"

#include "common/listconfiguration.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/layoutstream.h"
#include "platform/ui/windowfit.h"

#include <QWidget>

namespace common {

namespace {

const QString kFailedToLoad = QStringLiteral("Failed to load Grid Layout, the layout will be reset");

QString currentUser()
{
    return core::run().CurrentUserName;
}

// The lambda must pass t on to execSql, so that the statement runs inside the transaction opened
// for it.
void writeInOwnTransaction(const QString &sql, const QVariantMap &params)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, params, &t); });
}

// Grid-view layouts need the user's permission, except the analysis grid's.
bool mayUseGridLayouts(const ui::TGrid *grid)
{
    if (grid && grid->objectName() == QLatin1String("AnalysisGrid"))
        return true;
    // A null grid, as a whole-form call may pass, cannot take the exception above and is decided
    // by the user's flag alone.
    return core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QStringLiteral("SAVEGRIDLAYOUT"), currentUser(),
                                QStringLiteral("USERNAME"));
}

// Picks the statement by whether the row is there, so that saving a key again replaces its stream
// instead of adding a second row.
void storeStream(const QString &key, const QByteArray &stream)
{
    if (GridLayoutExists(key))
        UpdateGridLayout(key, stream);
    else
        InsertGridLayout(key, stream);
}

// True only when the dataset is open and lacks the field. With no dataset, or a closed one, there
// is nothing to compare with, so the column is left as the layout has it.
bool fieldMissing(const ui::TGridView *view, const QString &fieldName)
{
    const db::DataSet *ds = view->dataSet();
    return ds && ds->isActive() && !const_cast<db::DataSet *>(ds)->findField(fieldName);
}

// Columns of the stored layout that the dataset no longer has are hidden.
void hideColumnsWithoutField(ui::TGridView *view)
{
    for (ui::TGridColumn *c : view->columns())
        if (fieldMissing(view, c->fieldName()))
            c->setVisible(false);
}

void hideColumnsWithoutCaption(ui::TGridView *view)
{
    for (ui::TGridColumn *c : view->columns())
        if (c->caption().isEmpty()) {
            c->setVisible(false);
            // Hiding alone is not enough: the flag also keeps a column without a caption out of
            // the customization choices.
            c->hiddenInCustomization = true;
        }
}

// Loads and applies the row of key; a row the view cannot read is
// reported and deleted. True when a row was found.
bool restoreView(ui::TGridView *view, const QString &key)
{
    // Tested first because LoadGridLayoutStream answers an empty stream both for a missing row and
    // for an empty one.
    if (!GridLayoutExists(key))
        return false;
    try {
        view->restoreFromStream(LoadGridLayoutStream(key), ui::StoreFilter | ui::StoreSummary);
    } catch (const ui::LayoutError &) {
        core::ShowMessageDialog(kFailedToLoad, core::MsgKind::Information, ui::BtnOK);
        // With the row gone, the next restore finds nothing and does not report the same failure
        // again.
        DeleteGridLayout(key);
    }
    // A layout that was refused and deleted also ends here, so the caller's column hiding runs on
    // the view in that case too.
    return true;
}

// Null counts as no grid view, which lets callers pass activeView() without testing it.
bool isGridView(const ui::TGridView *view)
{
    return view && (view->viewKind() == ui::TGridView::Kind::Table || view->viewKind() == ui::TGridView::Kind::Card);
}

} // namespace

// With a form, the suffix comes last and a blank one is dropped. Without a form it comes first:
// suffix "Jobs", grid "G1" and view "V1" give "JobsG1V1".
QString GridLayoutKey(const QWidget *Form, const ui::TGrid *Grid, const ui::TGridView *View, const QString &Suffix)
{
    // A missing grid is taken from the view itself, so a caller holding only the view gets the
    // same key as one that passes both.
    const QString grid = Grid ? Grid->objectName() : (View && View->grid() ? View->grid()->objectName() : QString());
    const QString view = View ? View->name() : QString();
    if (!Form)
        return Suffix + grid + view;
    // The shared pick forms keep a layout per list: their key has the view's tag.
    return GetLayoutFormKey(Form->objectName(), View ? View->widget() : nullptr) + grid + view
        + (Suffix.trimmed().isEmpty() ? QString() : Suffix);
}

// Asks for the row's id and not for its stream, so a row whose layout is empty still counts as
// existing.
bool GridLayoutExists(const QString &Key)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select FIRST 1 SYSUNIQUEID from GRIDLAYOUTS where USERNAME=:UN and LAYOUTKEY=:LK"),
                           {{QStringLiteral("UN"), currentUser()}, {QStringLiteral("LK"), Key}},
                           core::companyReadTransaction())
        .isValid();
}

QByteArray LoadGridLayoutStream(const QString &Key, const QString &Column)
{
    const QString column = core::checkedIdentifier(Column, "layout column");
    db::Query q(&core::companyDatabase(), QStringLiteral("select * from GRIDLAYOUTS where USERNAME=:UN and LAYOUTKEY=:LK"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("UN"), currentUser());
    q.setParam(QStringLiteral("LK"), Key);
    q.execute();
    QByteArray stream;
    if (q.next()) {
        const QVariant v = q.value(column);
        // The value may arrive as a string or as bytes. A string is encoded as UTF-8, so callers
        // get bytes either way.
        stream = v.metaType().id() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    }
    q.close();
    return stream;
}

void InsertGridLayout(const QString &Key, const QByteArray &Stream, const QString &Column)
{
    // A column name cannot be bound as a parameter and is joined into the statement text, so it
    // goes through the identifier check first.
    const QString column = core::checkedIdentifier(Column, "layout column");
    writeInOwnTransaction(QStringLiteral("insert into GRIDLAYOUTS (USERNAME,LAYOUTKEY,") + column
                              + QStringLiteral(") values (:USERNAME,:LAYOUTKEY,:GRIDLAYOUT)"),
                          {{QStringLiteral("USERNAME"), currentUser()},
                           {QStringLiteral("LAYOUTKEY"), Key},
                           {QStringLiteral("GRIDLAYOUT"), Stream}});
}

// The user name is part of the condition because different users have rows under the same layout
// key. Without a matching row nothing is written, which is why storeStream tests for one first.
void UpdateGridLayout(const QString &Key, const QByteArray &Stream, const QString &Column)
{
    const QString column = core::checkedIdentifier(Column, "layout column");
    writeInOwnTransaction(QStringLiteral("update GRIDLAYOUTS set ") + column
                              + QStringLiteral("=:GRIDLAYOUT where LAYOUTKEY=:LAYOUTKEY and USERNAME=:USERNAME"),
                          {{QStringLiteral("USERNAME"), currentUser()},
                           {QStringLiteral("LAYOUTKEY"), Key},
                           {QStringLiteral("GRIDLAYOUT"), Stream}});
}

void DeleteGridLayout(const QString &Key)
{
    writeInOwnTransaction(QStringLiteral("delete from GRIDLAYOUTS where LAYOUTKEY=:LAYOUTKEY and USERNAME=:USERNAME"),
                          {{QStringLiteral("USERNAME"), currentUser()}, {QStringLiteral("LAYOUTKEY"), Key}});
}

void SaveGridLayout(QWidget *Form, ui::TGrid *Grid, ui::TGridView *View, const QString &Suffix)
{
    if (!mayUseGridLayouts(Grid))
        return;
    // The same options as restoreView passes, so the filter and summaries written here are also
    // read back.
    const unsigned options = ui::StoreFilter | ui::StoreSummary;
    if (Form && Grid && View) {
        if (!isGridView(View))
            return;
        // Must come before storeToStream, so that the stream carries the trimmed filter list.
        View->trimFilterMru();
        storeStream(GridLayoutKey(Form, Grid, View, Suffix), View->storeToStream(options));
        return;
    }
    if (!Form && Grid && View) {
        // Without a form the suffix is what tells one use from another: a blank one would leave
        // only the grid and view names, which other screens may share.
        if (Suffix.trimmed().isEmpty() || !isGridView(View))
            return;
        View->trimFilterMru();
        // The same text that GridLayoutKey gives for a null form.
        storeStream(Suffix + Grid->objectName() + View->name(), View->storeToStream(options));
        return;
    }
    // Only a form without a view gets past this test. A grid given along with it has merely taken
    // part in the permission test: the loop still walks over all the grids of the form.
    if (!Form || View)
        return;
    const QList<ui::TGrid *> grids = Form->findChildren<ui::TGrid *>();
    for (ui::TGrid *grid : grids) {
        // The active view decides for the whole grid: when it is neither a table nor a card view,
        // the grid's other views are passed over too.
        if (!isGridView(grid->activeView()))
            continue;
        const QString gridName = grid->objectName();
        for (ui::TGridView *view : grid->views()) {
            db::DataSet *ds = view->dataSet();
            // Restoring is less strict: there the view needs a dataset, but it may still be
            // closed.
            if (!ds || !ds->isActive())
                continue;
            // These grids are left out of the whole-form save only. A call that names the grid and
            // the view does not come through here.
            if (gridName == QLatin1String("DisplayGrid") || gridName == QLatin1String("AddFieldsGrid")
                || gridName == QLatin1String("UserDefGrid"))
                continue;
            if (view->tag() == -400)
                continue;
            // The changes below are made on the live view and are not put back afterwards, so the
            // list keeps them for as long as it stays open after the save.
            if (gridName == QLatin1String("ListGrid") && view->name() == QLatin1String("DBView")) {
                // The list is stored as the list page opens it: in grid mode,
                // without the user's column filter and sorting, and with the
                // first footer summary off.
                view->gridMode = true;
                view->columnFiltering = false;
                view->columnSorting = false;
                for (ui::TGridColumn *c : view->columns())
                    if (c->footerKind() != ui::SummaryKind::None) {
                        c->setFooterKind(ui::SummaryKind::None);
                        break;
                    }
            }
            // Views of other kinds, card views among them, are stored as they stand.
            if (view->viewKind() == ui::TGridView::Kind::Table) {
                view->trimFilterMru();
                hideColumnsWithoutCaption(view);
            }
            storeStream(GridLayoutKey(Form, grid, view, Suffix), view->storeToStream(options));
        }
    }
}

void RestoreGridLayout(QWidget *Form, ui::TGrid *Grid, ui::TGridView *View, const QString &Suffix)
{
    if (!mayUseGridLayouts(Grid))
        return;
    if (Form && Grid && View) {
        if (!isGridView(View))
            return;
        // Hiding has to follow the restore, because the stored layout brings its own column
        // visibility and could show a column whose field is gone. Without a stored row the
        // designed columns are left alone.
        if (restoreView(View, GridLayoutKey(Form, Grid, View, Suffix)))
            hideColumnsWithoutField(View);
        return;
    }
    if (!Form && Grid && View) {
        if (Suffix.trimmed().isEmpty() || !isGridView(View))
            return;
        if (restoreView(View, Suffix + Grid->objectName() + View->name()))
            hideColumnsWithoutField(View);
        return;
    }
    if (!Form || View)
        return;
    const QList<ui::TGrid *> grids = Form->findChildren<ui::TGrid *>();
    for (ui::TGrid *grid : grids) {
        if (!isGridView(grid->activeView()))
            continue;
        for (ui::TGridView *view : grid->views()) {
            // A view tagged 16000 keeps its designed layout in a whole-form restore, even when a
            // row exists under its key.
            if (!view->dataSet() || view->tag() == 16000)
                continue;
            if (!restoreView(view, GridLayoutKey(Form, grid, view, Suffix)))
                continue;
            // Needed although the whole-form save hides these columns as well: a row written by a
            // single-view save has the same key but did not go through that step.
            if (view->viewKind() == ui::TGridView::Kind::Table)
                hideColumnsWithoutCaption(view);
            hideColumnsWithoutField(view);
        }
    }
}

namespace {

// Key "Sales", pivot "PivotGrid1" and suffix "By_Month" give "SalesPivotGrid1=By_Month". A blank
// suffix adds no "=", and since ListSavedPivotLayoutNames looks for that sign, the unnamed layout
// does not appear among the names.
QString pivotKey(const ui::TLayoutStreamable *pivot, const QString &key, const QString &suffix)
{
    return key + pivot->layoutName() + (suffix.trimmed().isEmpty() ? QString() : QLatin1Char('=') + suffix);
}

// The two statements of one scheduler kind. The updates take the value as SCHEDULELAYOUT whatever
// the column is called, and the selects answer it as SLAYOUT, so the callers need no names per
// kind. The user is bound as USERNAME in the updates but as UN in the selects.
struct SchedulerColumn {
    const char *update;
    const char *select;
};

// The statements of a scheduler kind; null for a kind there is none of.
// A layout is written whole by the one who arranged it, and the one saved
// last is the one meant: the updates check nothing they replace.
const SchedulerColumn *schedulerColumn(int kind)
{
    // The position in this table is the kind number, so entries must keep their order and a new
    // kind goes at the end.
    static const SchedulerColumn columns[] = {
        {"update USERMASTER set JOBSCHEDULELAYOUT=:SCHEDULELAYOUT where USERNAME=:USERNAME",
         "select JOBSCHEDULELAYOUT as SLAYOUT from USERMASTER where USERNAME=:UN"},
        {"update USERMASTER set SCHEDULELAYOUT=:SCHEDULELAYOUT where USERNAME=:USERNAME",
         "select SCHEDULELAYOUT as SLAYOUT from USERMASTER where USERNAME=:UN"},
        {"update USERMASTER set CONSTRAINTLAYOUT=:SCHEDULELAYOUT where USERNAME=:USERNAME",
         "select CONSTRAINTLAYOUT as SLAYOUT from USERMASTER where USERNAME=:UN"},
        {"update ASSIGNMENTPROFILE set ASSIGNMENTLAYOUT=:SCHEDULELAYOUT where PROFILENAME=:PROFILENAME",
         "select ASSIGNMENTLAYOUT as SLAYOUT from ASSIGNMENTPROFILE where PROFILENAME=:PROFILENAME"},
    };
    // Kinds 0 to 3 find an entry; -1 or 4 gives null, which both callers treat as nothing to do.
    return kind >= 0 && kind < int(std::size(columns)) ? &columns[kind] : nullptr;
}

// Stored values contain this text. With a different marker the load would find no split in them
// and would hand the whole value to the scheduler.
const QString kAddInfoMarker = QStringLiteral("[ADDINFO]");

} // namespace

// Makes no test of the user's layout permission, which governs grid views only.
void SavePivotLayout(ui::TLayoutStreamable *PivotGrid, const QString &Key, const QString &Suffix)
{
    if (!PivotGrid || Key.trimmed().isEmpty())
        return;
    storeStream(pivotKey(PivotGrid, Key, Suffix), PivotGrid->storeLayoutToStream());
}

void RestorePivotLayout(ui::TLayoutStreamable *PivotGrid, const QString &Key, const QString &Suffix)
{
    if (!PivotGrid || Key.trimmed().isEmpty())
        return;
    const QString key = pivotKey(PivotGrid, Key, Suffix);
    if (!GridLayoutExists(key))
        return;
    try {
        PivotGrid->restoreLayoutFromStream(LoadGridLayoutStream(key));
    } catch (const ui::LayoutError &) {
        core::ShowMessageDialog(QStringLiteral("Failed to load Pivot Layout, the layout will be reset"), core::MsgKind::Information,
                          ui::BtnOK);
        DeleteGridLayout(key);
    }
}

void SaveSchedulerLayout(ui::TLayoutStreamable *Scheduler, int Kind, const QString &AddInfo, const QString &ProfileName)
{
    const SchedulerColumn *column = schedulerColumn(Kind);
    if (!Scheduler || !column)
        return;
    try {
        // The layout is taken as UTF-8 text here and in the load, so a scheduler's stream must be
        // text to come through unchanged.
        const QString value = QString::fromUtf8(Scheduler->storeLayoutToStream()) + QLatin1Char('\r') + kAddInfoMarker
            + QLatin1Char('\r') + AddInfo;
        QVariantMap params{{QStringLiteral("SCHEDULELAYOUT"), value.toUtf8()}};
        // Kind 3 belongs to an assignment profile and not to a user, so everyone working with that
        // profile shares one layout.
        if (Kind == 3)
            params.insert(QStringLiteral("PROFILENAME"), ProfileName);
        else
            params.insert(QStringLiteral("USERNAME"), currentUser());
        // An update only: when the user or profile row does not exist, nothing is stored and no
        // error arises.
        writeInOwnTransaction(QString::fromLatin1(column->update), params);
    } catch (const std::exception &) {
        // A layout that cannot be saved is not worth a message.
    }
}

QString LoadSchedulerLayout(ui::TLayoutStreamable *Scheduler, int Kind, const QString &ProfileName)
{
    const SchedulerColumn *column = schedulerColumn(Kind);
    if (!Scheduler || !column)
        return QString();
    QVariantMap params;
    if (Kind == 3)
        params.insert(QStringLiteral("PROFILENAME"), ProfileName);
    else
        params.insert(QStringLiteral("UN"), currentUser());
    const QVariant v = db::selectValue(core::companyDatabase(), QString::fromLatin1(column->select), params,
                                       core::companyReadTransaction());
    const QByteArray stored = v.metaType().id() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    const QString text = QString::fromUtf8(stored);
    const int at = text.indexOf(kAddInfoMarker);
    // The answer starts with the marker itself, so a caller that wants only its own text has to
    // step over "[ADDINFO]" and the CR.
    const QString addInfo = at < 0 ? text : text.mid(at);
    // The scheduler reads its own part, the text before the marker line.
    if (!stored.isEmpty()) {
        try {
            // Cuts off the CR before the marker too: in "AB", CR, "[ADDINFO]" the marker is at 3,
            // and left(2) gives "AB". With the marker at 0, qMax keeps the length at 0, since
            // left(-1) would return the whole text.
            Scheduler->restoreLayoutFromStream(at < 0 ? stored : text.left(qMax(0, at - 1)).toUtf8());
        } catch (const ui::LayoutError &) {
            // The scheduler keeps its designed layout.
        }
    }
    // Given back even when the scheduler refused its part, so the caller's own text does not
    // depend on a readable layout.
    return addInfo;
}

QString ListSavedPivotLayoutNames(const QString &KeyPart)
{
    db::Query q(&core::companyDatabase(), QStringLiteral("select LAYOUTKEY from GRIDLAYOUTS where USERNAME=:USERNAME"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("USERNAME"), currentUser());
    q.execute();
    QStringList names;
    while (q.next()) {
        const QString key = q.value(0).toString();
        // Cuts at the first "=", so a name may contain further ones. "SalesPivotGrid1=By_Month" is
        // listed as "By Month"; to find the row again the blanks must be turned back into
        // underscores.
        if (key.contains(QLatin1Char('=')) && key.contains(KeyPart))
            names << key.mid(key.indexOf(QLatin1Char('=')) + 1).replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    // The last name is ended by a line break as well, while no names at all give an empty string.
    return names.isEmpty() ? QString() : names.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Works on the named user, who need not be the current one, unlike the row functions above.
void ResetUserGridLayouts(const QString &UserName, bool Confirm)
{
    if (Confirm
        && core::ShowMessageDialog(QStringLiteral("Are you sure you wish to reset grid layouts for ") + UserName + QLatin1Char('?'),
                             core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return;
    // The exceptions go by text within the key, so they depend on the grids' object names: a pivot
    // layout whose key lacks "PivotGrid" is deleted with the rest. Text layouts live in the same
    // table and go too.
    writeInOwnTransaction(QStringLiteral("delete from GRIDLAYOUTS where USERNAME=:USERNAME"
                                         " and LAYOUTKEY not Like '%PivotGrid%'"
                                         " and LAYOUTKEY not Like '%AnalysisGrid%'"),
                          {{QStringLiteral("USERNAME"), UserName}});
}

void SaveTextLayout(const QString &Key, const QString &Text)
{
    // The text as a list of lines, each ended by CR LF.
    QString normalised = Text;
    // Folded to a plain line feed first, so that the split below leaves no CR at the end of a line
    // that would then be doubled.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // A closing line break leaves an empty last piece: "a", LF, "b", LF splits into "a", "b" and
    // "". Dropping that one piece avoids an extra blank line, and an empty text becomes an empty
    // stream.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QByteArray stream;
    for (const QString &line : lines)
        stream += line.toUtf8() + "\r\n";
    storeStream(Key, stream);
}

QString LoadTextLayout(const QString &Key)
{
    try {
        if (!GridLayoutExists(Key))
            return QString();
        // Trimming removes the CR LF that the save puts after the last line, but also blanks and
        // empty lines at either end of the text. Line ends inside it stay CR LF.
        return QString::fromUtf8(LoadGridLayoutStream(Key)).trimmed();
    } catch (const std::exception &) {
        return QString();
    }
}

namespace {
// The window states as the stored values have them.
constexpr int kWindowStateNormal = 0;
constexpr int kWindowStateMaximised = 2;

// The key comes back without a closing backslash, so callers join value names that begin with one.
QString formSizeKey(const QString &storeName)
{
    return storeName.startsWith(QLatin1Char('\\')) ? storeName : QStringLiteral("\\SOFTWARE\\Tarvane\\") + storeName;
}
} // namespace

void SaveFormSizeToRegistry(QWidget *Form, const QString &StoreName)
{
    if (!Form)
        return;
    // A maximised window keeps the size it returns to; a minimised one is
    // stored as normal, so that it never opens out of sight.
    const bool maximised = Form->isMaximized();
    // When no valid normal geometry is known, the current size is stored even for a maximised
    // window.
    const QSize size = maximised && Form->normalGeometry().isValid() ? Form->normalGeometry().size() : Form->size();
    settings::writeValue(settings::Hive::CurrentUser, formSizeKey(StoreName) + QStringLiteral("\\Height"), size.height());
    settings::writeValue(settings::Hive::CurrentUser, formSizeKey(StoreName) + QStringLiteral("\\Width"), size.width());
    settings::writeValue(settings::Hive::CurrentUser, formSizeKey(StoreName) + QStringLiteral("\\WindowState"),
                         maximised ? kWindowStateMaximised : kWindowStateNormal);
}

void RestoreFormSizeFromRegistry(QWidget *Form, const QString &StoreName)
{
    if (!Form || !settings::keyExists(settings::Hive::CurrentUser, formSizeKey(StoreName)))
        return;
    // Height and width fall back separately to the form's present size, so a key holding only one
    // of them changes only that one.
    const int h = settings::readValue(settings::Hive::CurrentUser, formSizeKey(StoreName) + QStringLiteral("\\Height"),
                                      Form->height()).toInt();
    const int w = settings::readValue(settings::Hive::CurrentUser, formSizeKey(StoreName) + QStringLiteral("\\Width"),
                                      Form->width()).toInt();
    // Resized before it is maximised, so that the stored size is the one the window returns to.
    Form->resize(w, h);
    const int state = settings::readValue(settings::Hive::CurrentUser, formSizeKey(StoreName)
                                          + QStringLiteral("\\WindowState"), kWindowStateNormal).toInt();
    // Any stored state other than 2 is treated as normal.
    if (state == kWindowStateMaximised)
        Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
    else
        // A size stored on a larger screen.
        ui::keepOnScreen(Form);
}

} // namespace common
