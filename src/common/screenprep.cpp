/*
 * Readies a new screen for showing and later steers it for scripts. PrepareScreen runs its steps
 * in an order that matters: related scripts must be in the links menu before that menu is bound to
 * commands and mirrored on the Related bar. companyScreenContext hands a generic screen its
 * connection and list routines as callbacks. The later routines copy grid contents out, put
 * archive limits into statements, and apply script parameters to an open form, clearing the shared
 * ScriptScreenParameters of core::run() afterwards. Components are found mainly by object name,
 * and a form without a links menu, master actions or page control just skips that step.
 */
#include "common/screenprep.h"

#include "common/currencydisplay.h"

#include "common/screenfilters.h"
#include "common/screenmenus.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/listconfiguration.h"
#include "common/listgrid.h"
#include "core/actiondispatch.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "core/maindm.h"
#include "core/moduleservices.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tags.h"
#include "platform/ui/verticalgrid.h"
#include "platform/ui/windowfit.h"
#include "common/itemhost.h"
#include "common/additionalfields.h"
#include "core/additionalfieldeditors.h"
#include "common/valuelists.h"
#include "common/screenutils.h"
#include "common/hyperlinks.h"
#include "core/frmmain.h"
#include "core/fieldlookups.h"
#include "core/providers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/script/classlib/forms.h"
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <algorithm>

#include <QAction>
#include <QMetaProperty>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <typeinfo>

namespace common {

namespace {

// The standard shortcuts of the master actions (the bare key codes).
struct StandardShortcut {
    // Must match the action's name in the form's "MasterActions" list; a name not found there is
    // passed over.
    const char *action;
    Qt::Key key;
};
constexpr StandardShortcut kMasterShortcuts[] = {
    {"acAdd", Qt::Key_F5}, {"acSave", Qt::Key_F6}, {"acCancel", Qt::Key_F7}, {"acDelete", Qt::Key_F8}};

// A dataset carrying this tag shows the time beside the date; setupDataSet is where it is tested.
constexpr int kDateTimeWithTimeTag = 1000;
constexpr int kHintHidePause = 25000;

// Only the minimised bit is cleared, so a form that was maximised before it was minimised comes
// back maximised. WindowNoState is zero and adds nothing.
void restoreFromMinimised(QWidget *form)
{
    if (form->windowState() & Qt::WindowMinimized)
        form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowNoState);
}

// Taken from the run's own locale, not the system's, so that times agree with the date format set
// for the run.
QString shortTimeFormat()
{
    return core::run().RunFormatSettings.locale.timeFormat(QLocale::ShortFormat);
}

// Compares the meta object itself, so a derived class with a meta object of its own does not
// match, as it would with qobject_cast. SetupFormComponents counts on this to leave specialised
// datasets alone.
bool isExactly(const QObject *object, const QMetaObject &meta)
{
    return object->metaObject() == &meta;
}

void setupDataSet(db::DataSet *ds)
{
    const QString date = core::run().RunFormatSettings.shortDateFormat;
    const QString time = shortTimeFormat();
    ds->setProperty("DisplayFormatDate", date);
    ds->setProperty("DisplayFormatTime", time);
    // The master list shows the time whatever its tag is. With a date format of "dd/MM/yyyy" and a
    // time format of "HH:mm" the result is "dd/MM/yyyy HH:mm"; other untagged datasets get the
    // date part alone.
    const bool withTime = ds->tag == kDateTimeWithTimeTag || ds->objectName() == QLatin1String("qryMaster_");
    ds->setProperty("DateTimeDisplayFormat", withTime ? date + QLatin1Char(' ') + time : date);
}

void setupColumn(ui::TGridColumn *column)
{
    if (IsContainerTrackingColumn(column->tag()))
        column->setCaption(QStringLiteral("Container"));
}

// Drop-down editors named after an edit-repository item get its items.
void resolveRepositoryEditor(ui::EditorProperties &p)
{
    // Items already given to the editor win over the repository's. Without the main data module
    // there is no repository to ask, and the editor stays as designed.
    if (p.repositoryName.isEmpty() || !p.items.isEmpty() || !core::dmModule())
        return;
    // A name that is no combo item, such as the e-mail hyperlink, finds nothing here and leaves
    // the editor's kind unchanged.
    if (core::RepositoryComboEditor *combo = core::dmModule()->Repository->findCombo(p.repositoryName)) {
        p.kind = ui::EditorKind::Combo;
        p.items = combo->items;
    }
}

// Each list entry reads "caption=description" or "caption=group=description". "Stock=Checks=Count
// sheet" puts the entry "Count sheet" into a sub-menu "Checks" on the screen titled "Stock".
void addRelatedScriptItems(QWidget *form)
{
    const QStringList &list = RelatedScreenScripts();
    if (list.isEmpty())
        return;
    const QString caption = form->windowTitle();
    QString key = caption;
    const bool forSales = core::ForSales();
    // Outside sales the configured bill of material looks for entries under a key of its own: the
    // window caption with "-Job" added.
    if (caption.toUpper().contains(QLatin1String("CONFIGURED BILL OF MATERIAL")) && !forSales)
        key = caption + QStringLiteral("-Job");
    bool found = false;
    for (const QString &entry : list)
        if (entry.section(QLatin1Char('='), 0, 0).compare(key, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    auto *menu = form->findChild<QMenu *>(QStringLiteral("pmnuLinks"));
    if (!found || !menu)
        return;
    // The configured bill on this form is shared by sales and jobs, so its entries are told apart
    // by the word JOB in the name and not by the caption: sales takes the names without it, jobs
    // those with it.
    const bool onSalesBom = form->objectName() == QLatin1String("frmSalesBOM");
    bool separatorAdded = false;
    for (const QString &entry : list) {
        const int eq = entry.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? entry : entry.left(eq);
        bool belongs;
        if (onSalesBom && name.toUpper().contains(QLatin1String("CONFIGURED BILL OF MATERIAL")))
            belongs = forSales ? !name.toUpper().contains(QLatin1String("JOB")) : name.toUpper().contains(QLatin1String("JOB"));
        else
            belongs = name == caption;
        if (!belongs)
            continue;
        // Added with the first entry that belongs, so a menu that gets no script entry does not
        // end in a stray separator.
        if (!separatorAdded) {
            menu->addSeparator();
            separatorAdded = true;
        }
        const QString value = eq < 0 ? QString() : entry.mid(eq + 1);
        // Only the first "=" of the value parts group from description; a further one stays in the
        // description's text.
        const int groupEq = value.indexOf(QLatin1Char('='));
        // The descriptions are shown as they are written: an "&" in one is
        // part of its text, not an accelerator.
        QAction *item;
        if (groupEq < 0) {
            item = menu->addAction(EscapeAmpersands(value));
        } else {
            const QString group = EscapeAmpersands(value.left(groupEq));
            QMenu *groupMenu = nullptr;
            // Titles are compared in their escaped form because that is how addMenu stored them. A
            // sub-menu the form already had under the same title is reused instead of doubled.
            for (QAction *a : menu->actions())
                if (a->menu() && a->text() == group) {
                    groupMenu = a->menu();
                    break;
                }
            if (!groupMenu)
                groupMenu = menu->addMenu(group);
            item = groupMenu->addAction(EscapeAmpersands(value.mid(groupEq + 1)));
        }
        // The hint keeps the whole value, group included and unescaped, since the click handler
        // finds the stored script by it. Changing this text would break the lookup, whereas the
        // visible caption may differ.
        item->setToolTip(value);
        item->setStatusTip(value);
        // The entry is also the connection's context object, so the lambda holding its pointer is
        // dropped together with it.
        QObject::connect(item, &QAction::triggered, item, [item] { RelatedScriptClickEvent(item); });
    }
}

} // namespace

QStringList &RelatedScreenScripts()
{
    // The one list: the log-in and the script editor fill it in the run.
    return core::run().RelatedScreenScripts;
}

bool BringFormToFront(QWidget *Form)
{
    return core::ShowForm(Form);
}

// Needs the form's components to exist already: it walks the children found at the call, and one
// created later gets no formats, hints or drop-down items.
void SetupFormComponents(QWidget *Form, int Decimals, const QString &CurrencyCode)
{
    if (!Form)
        return;
    // The search goes through all levels and returns a copied list, so objects added while the
    // loop runs are not visited.
    const QList<QObject *> components = Form->findChildren<QObject *>();
    for (QObject *c : components) {
        // Memory tables show their dates as the queries beside them do.
        if (isExactly(c, db::SqlDataSet::staticMetaObject) || isExactly(c, db::MemTable::staticMetaObject)) {
            // The cast needs no check because isExactly has just matched the class.
            setupDataSet(static_cast<db::DataSet *>(c));
        } else if (auto *column = qobject_cast<ui::TGridColumn *>(c)) {
            setupColumn(column);
            resolveRepositoryEditor(column->properties);
        } else if (auto *row = qobject_cast<ui::TVerticalGridRow *>(c)) {
            resolveRepositoryEditor(row->properties);
        } else if (ui::TGridView *view = ui::asGridView(c)) {
            view->cellHints = true;
            view->hintHidePause = kHintHidePause;
            // One e-mail column is enough to install the click handling for the whole view.
            // Leaving at the first match keeps a view with two such columns from getting it twice.
            for (const ui::TGridColumn *column : view->columns())
                if (column->properties.repositoryName == core::kEmailHyperLink) {
                    InstallEmailHyperlinkClicks(view);
                    break;
                }
        } else if (auto *vgrid = qobject_cast<ui::TDBVerticalGrid *>(c)) {
            vgrid->cellHints = true;
            vgrid->hintHidePause = kHintHidePause;
        }
    }
    SetCurrencyDecimalPlaces(Form, CurrencyCode, QString(), Decimals);
}

// Meant to run once for a form: a second call would append the related scripts and their separator
// to the links menu again.
void PrepareScreen(QWidget *Form, int Decimals, const QString &CurrencyCode)
{
    if (!Form)
        return;
    restoreFromMinimised(Form);
    SetupFormComponents(Form, Decimals, CurrencyCode);
    // The list configuration reports its own faults; the screen opens
    // without it.
    try {
        ApplyListConfiguration(Form, nullptr, false, 0);
    } catch (...) {
    }
    // setShortcut replaces whatever shortcut the action had, so these four keys override those of
    // the design.
    if (auto *actions = Form->findChild<ui::TActionList *>(QStringLiteral("MasterActions"))) {
        for (const StandardShortcut &s : kMasterShortcuts)
            if (ui::TAction *a = actions->find(QString::fromLatin1(s.action)))
                a->setShortcut(QKeySequence(s.key));
    }
    addRelatedScriptItems(Form);
    BindLinksToCommands(Form);
    // The bars read the company's settings and the user's choices; a screen
    // whose bars cannot be built opens without them.
    if (core::dmModule() && core::dmModule()->IBDatabase && core::dmModule()->IBDatabase->isConnected()) {
        // Both bars share one try block, so a failure in the Related bar also leaves out the
        // filter bar. An exception not derived from std::exception still passes to the caller.
        try {
            BuildRelatedToolbar(Form);
            BuildScreenFilterBar(Form);
        } catch (const std::exception &) {
        }
    }
}

// Acts on windows only; a form embedded in another widget keeps the place its parent gives it.
void PlaceNewScreen(QWidget *Form)
{
    if (!Form || !Form->isWindow())
        return;
    // A designed or stored size larger than the screen opens at the
    // screen's size, centred at the size it opens with, never partly off
    // the screen.
    ui::fitSizeToScreen(Form);
    // Qt sets WA_Moved once a window has been given a position, so a form already placed, for
    // instance from a stored layout, is not centred again.
    if (!Form->testAttribute(Qt::WA_Moved)) {
        core::CentreFormOnMainWindow(Form);
        // The attribute is tested again because the first centring may have left the form
        // unplaced. The screen's free area then serves: a form 1000 wide in an area 1920 wide
        // starts 460 from its left edge, and one wider than the area starts at the edge itself.
        if (!Form->testAttribute(Qt::WA_Moved))
            if (QScreen *screen = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                Form->move(area.left() + qMax(0, (area.width() - Form->width()) / 2),
                           area.top() + qMax(0, (area.height() - Form->height()) / 2));
            }
    }
    // Comes last so that it also corrects a position that was set before this call and skipped the
    // centring.
    ui::keepOnScreen(Form);
}

// Returns only after the screen is gone or the application quits. The form has to delete itself on
// closing: one that merely hides would keep the loop running. The caller must not use its pointer
// afterwards.
void RunScreenModally(QWidget *Form)
{
    if (!Form)
        return;
    PlaceNewScreen(Form);
    // Turns null when the form is deleted inside the loop, which is how the code after the loop
    // tells whether there is still a screen to close.
    QPointer<QWidget> form(Form);
    QEventLoop loop;
    // Connected before the form is shown, so that a screen which closes during its own showing
    // still has its end delivered to the loop.
    QObject::connect(Form, &QObject::destroyed, &loop, &QEventLoop::quit);
    Form->setWindowModality(Qt::ApplicationModal);
    Form->show();
    Form->raise();
    Form->activateWindow();
    // The screen frees itself when it closes, which ends the loop. The
    // loop ends without that only when the application is quitting (an
    // administrator's removal, a terminate signal): every event loop is told
    // to end then and a new one would return at once, so the screen is
    // closed and the caller goes on to the end of the run.
    loop.exec();
    if (form)
        form->close();
}

void FitFormToWorkArea(QWidget *Form)
{
    if (!Form)
        return;
    QScreen *screen = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame the window system adds lies inside the area too: the
    // client is made as large as the area less the frame, and put in it.
    Form->setGeometry(screen->availableGeometry());
    ui::keepOnScreen(Form);
}

void PopupMenuBelowButton(QWidget *Button, QMenu *PopupMenu)
{
    if (!Button || !PopupMenu)
        return;
    // The point is the button's lower left corner in screen coordinates. popup returns at once, so
    // the caller goes on while the menu is still open.
    PopupMenu->popup(Button->mapToGlobal(QPoint(0, Button->height())));
}

// No scale is worked out here: the layout is only marked as out of date, so that Qt computes it
// anew. With a single monitor nothing happens. Without a bar manager, given or found by name, the
// control's whole window is used.
void ScaleBarManagerToMonitor(QWidget *Control, QWidget *BarManager)
{
    if (!Control || QGuiApplication::screens().size() < 2)
        return;
    QWidget *bars = BarManager ? BarManager : Control->window()->findChild<QWidget *>(QStringLiteral("BarManager"));
    QWidget *target = bars ? bars : Control->window();
    // An error of the given bar manager is of no consequence.
    try {
        target->updateGeometry();
        if (target->layout())
            target->layout()->invalidate();
    } catch (...) {
    }
}

// The callbacks capture nothing, so a screen may keep the context after this call. The connection
// and transactions, by contrast, are read once here and stay at their defaults when there is no
// main data module.
ui::ScreenDataContext companyScreenContext()
{
    ui::ScreenDataContext c;
    if (core::TdmModule *dm = core::dmModule()) {
        c.database = dm->IBDatabase;
        c.readTransaction = dm->ReadTransaction;
        c.writeTransaction = dm->WriteTransaction;
    }
    c.add = [](db::DataSet &ds) { AppendDataSetRecord(ds); };
    c.save = [](db::DataSet &ds) { PostDataSetWithRetry(ds); };
    c.cancel = [](db::DataSet &ds) { CancelDataSetWithConfirm(ds); };
    c.remove = [](db::DataSet &ds) { DeleteRecordWithConfirm(ds); };
    c.closing = [](ui::TScreenForm &form) {
        // A layout that cannot be written must not keep the screen open.
        try {
            SaveGridLayout(&form, nullptr, nullptr, QString());
        } catch (const std::exception &) {
        }
    };
    c.listShown = [](ui::TScreenForm &form) {
        if (form.DBView)
            SetListGrid(form.DBView, false);
    };
    c.search = [](ui::TScreenForm &form, const QString &text) {
        const QString connector = form.declaration().searchConnector;
        // The last argument is true when the screen declares no connector, that is, an empty or
        // blank one.
        SearchListGrid(form.ListGrid, form.qryMaster_, text, nullptr, connector, connector.trimmed().isEmpty());
    };
    c.refreshList = [](ui::TScreenForm &form) {
        // A list that was never opened is left closed; refreshing applies to an active one only.
        if (form.qryMaster_ && form.qryMaster_->isActive())
            RefreshDataSet(*form.qryMaster_, false, true, true);
    };
    // Any answer but Yes counts as a refusal to save.
    c.confirmSavePending = [](ui::TScreenForm &) {
        return core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), core::MsgKind::Confirmation,
                                 ui::BtnYes | ui::BtnNo)
            == ui::mrYes;
    };
    c.showWarning = [](const QString &message) { core::ShowMessageDialog(message, core::MsgKind::Warning, ui::BtnOK); };
    c.reportError = [](const std::exception &error) { core::ReportHandlerError(error); };
    return c;
}

} // namespace common

namespace common {

void EnableNonLabelControls(QWidget *Container, bool Enabled)
{
    if (!Container)
        return;
    // Only direct children are switched, because in Qt a disabled parent disables what lies inside
    // it. The class is compared exactly, so a class derived from QLabel is switched like any other
    // control.
    for (QWidget *w : Container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (typeid(*w) != typeid(QLabel))
            w->setEnabled(Enabled);
}

} // namespace common

// --- grid captions, values, statements and screens

#include "core/actiondispatch.h"
#include "core/systemsettings.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QThread>

namespace common {

// Gives each column the table and column its field comes from: a field with relation ORDERS and
// origin CODE gets "ORDERS.CODE". With Clear set the alternate captions are emptied again, and no
// dataset is needed for that.
void SetGridSearchCaptions(ui::TGridView *View, bool Clear)
{
    if (!View)
        return;
    const db::DataSet *dataSet = View->dataSet();
    for (ui::TGridColumn *column : View->columns()) {
        if (Clear) {
            column->alternateCaption.clear();
            continue;
        }
        if (column->fieldName().isEmpty() || !dataSet)
            continue;
        // A field without a relation, such as a computed one, matches nothing here, and its column
        // keeps the alternate caption it had.
        for (const db::FieldDef &def : dataSet->fieldDefs())
            if (def.name.compare(column->fieldName(), Qt::CaseInsensitive) == 0 && !def.relation.isEmpty()) {
                column->alternateCaption = def.relation + QLatin1Char('.') + def.origin;
                break;
            }
    }
}

// The list is emptied even when there is no view, so no captions of an earlier call remain. The
// order is that of the columns, as SetGridColumnCaptions expects it back.
void GetGridColumnCaptions(const ui::TGridView *View, QStringList &Captions)
{
    Captions.clear();
    if (View)
        for (const ui::TGridColumn *column : View->columns())
            Captions << column->caption();
}

void SetGridColumnCaptions(ui::TGridView *View, const QStringList &Captions)
{
    if (!View)
        return;
    // Checked before the first caption is set, so a refused list leaves the grid unchanged: 3
    // captions for 4 columns throw. Of 5 captions for 4 columns the last is ignored.
    if (Captions.size() < View->columnCount())
        throw db::UsageError(QStringLiteral("%1 captions for the %2 columns of %3")
                                 .arg(Captions.size())
                                 .arg(View->columnCount())
                                 .arg(View->name()));
    for (int i = 0; i < View->columnCount(); ++i)
        View->column(i)->setCaption(Captions.at(i));
}

// Returns row numbers of the data model, not positions on the screen: if rows 0 and 2 of four pass
// the filter, the result is 0 and 2.
QList<int> GetGridShownRows(const ui::TGridView *View)
{
    QList<int> rows;
    if (!View || !View->dataModel())
        return rows;
    const int count = View->dataModel()->rowCount();
    for (int row = 0; row < count; ++row)
        if (View->rowPassesFilter(row))
            rows << row;
    return rows;
}

void GetGridColumnValues(const ui::TGridView *View, const QString &FieldName, QString &Values)
{
    Values.clear();
    if (!View || !View->columnByFieldName(FieldName))
        return;
    // May be null, but is used only inside the loop, and GetGridShownRows returns no rows for a
    // view without a model.
    const ui::TDataSetModel *model = View->dataModel();
    const int column = int(View->columns().indexOf(View->columnByFieldName(FieldName)));
    QStringList lines;
    // Each shown row gives one line, an empty cell an empty one, so the lines stay in step with
    // GetGridShownRows.
    for (int row : GetGridShownRows(View))
        lines << model->value(row, column).toString();
    Values = lines.join(QStringLiteral("\r\n"));
}

// The statement is searched as a whole and in any case, so an ORDER BY anywhere in it, even in a
// sub-select, means that nothing is added. Blank order fields also leave it as given.
void AddOrderByClause(const QString &SQL, const QString &OrderFields, QString &Result)
{
    Result = SQL;
    if (!OrderFields.trimmed().isEmpty() && !SQL.toUpper().contains(QLatin1String("ORDER BY")))
        Result = SQL + QLatin1Char('\r') + QStringLiteral("ORDER BY ") + OrderFields;
}

namespace {

// The company's archive period in days as it may go into a statement: only
// a whole number above 0; anything else is no period.
QString archiveDays(const QString &Setting)
{
    // " 30 " gives "30", while "-5", "30.5" and an empty setting give "0". The text is made anew
    // from the number, so nothing but digits of the setting reaches the statement.
    const QString text = Setting.trimmed();
    bool ok = false;
    const qint64 days = text.toLongLong(&ok);
    return ok && days > 0 ? QString::number(days) : QStringLiteral("0");
}

QString archiveSetting()
{
    return core::GetSystemMasterValue(QStringLiteral("DYNAMICARCHIVEDAYS"));
}

} // namespace

// This form and the short one below read the company's setting at each call; the longer overloads
// take it as an argument, so their result depends on their arguments alone.
void BuildArchiveStatusTerm(const QString &StatusField, const QString &Status, QString &Term)
{
    BuildArchiveStatusTerm(StatusField, Status, archiveSetting(), Term);
}

void BuildArchiveDateCondition(const QString &SQL, const QString &Marker, const QString &Alias, QString &Result)
{
    BuildArchiveDateCondition(SQL, Marker, Alias, archiveSetting(), Result);
}

// For STATUS, Open and 30 days the term is "((sysdatecreated > (current_date - 30)) and STATUS =
// 'Open') or"; without a period it is "(STATUS = 'Open') or". It ends in "or", so the caller must
// put another condition after it.
void BuildArchiveStatusTerm(const QString &StatusField, const QString &Status, const QString &ArchiveDays,
                            QString &Term)
{
    const QString days = archiveDays(ArchiveDays);
    QString status = Status;
    // A quote in the status is doubled so that it stays inside the SQL literal: O'K becomes O''K.
    status.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString test = StatusField + QStringLiteral(" = '") + status + QLatin1Char('\'');
    if (days != QLatin1String("0"))
        Term = QStringLiteral("((sysdatecreated > (current_date - ") + days + QStringLiteral(")) and ") + test
            + QStringLiteral(") or");
    else
        Term = QLatin1Char('(') + test + QStringLiteral(") or");
}

void BuildArchiveDateCondition(const QString &SQL, const QString &Marker, const QString &Alias,
                               const QString &ArchiveDays, QString &Result)
{
    // Without a period the statement goes back unchanged, marker included, so the marker has to be
    // text the database accepts where it stands.
    Result = SQL;
    const QString days = archiveDays(ArchiveDays);
    if (days == QLatin1String("0") || Marker.trimmed().isEmpty())
        return;
    const QString column = Alias.trimmed().isEmpty() ? QStringLiteral("sysdatecreated")
                                                     : Alias.trimmed() + QStringLiteral(".sysdatecreated");
    // Every occurrence of the marker is replaced, in any case. With alias O and 30 days it becomes
    // " and (O.sysdatecreated > (current_date - 30))"; the leading "and" needs a condition before
    // it.
    Result.replace(Marker, QStringLiteral(" and (") + column + QStringLiteral(" > (current_date - ") + days
                               + QStringLiteral("))"),
                   Qt::CaseInsensitive);
}

void GotoScreenRecord(const QString &Category, const QString &Caption, const QString &KeyField, int TabIndex,
                      const QString &KeyValue)
{
    // Remembered to tell the newly opened screen from the window the call came from.
    QWidget *before = QApplication::activeWindow();
    if (!core::ExecuteMainAction(Category, Caption))
        return;
    // The window system makes the opened screen active a moment after it
    // is shown: until then the caller is still the active window, and the
    // lines would go to it.
    QWidget *form = QApplication::activeWindow();
    // Tries at most five rounds of event handling, so a screen that never becomes active cannot
    // hold the caller up; it is then looked for by its caption.
    for (int round = 0; round < 5 && (!form || form == before); ++round) {
        QCoreApplication::processEvents();
        form = QApplication::activeWindow();
    }
    if (!form || form == before)
        form = FindFormByCaption(Caption);
    if (!form)
        return;
    // The parameters travel as lines of text, so the key value must not contain a line break: the
    // rest of it would be read as another parameter.
    ApplyScreenParameters(QStringList{QStringLiteral("KEYFIELD=") + KeyField, QStringLiteral("KEYVALUE=") + KeyValue,
                                      QStringLiteral("TABINDEX=") + QString::number(TabIndex),
                                      QStringLiteral("INCLUDECLOSEDUPDATED=True")}
                              .join(QStringLiteral("\r\n")),
                          form);
    form->setEnabled(true);
}

void CloseScreenByCaption(const QString &Caption)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == Caption) {
            // Returns straight after the close, because closing may free other windows whose
            // pointers are still in the copied list.
            w->close();
            return;
        }
}

namespace {

// These screens reach a record by narrowing their query; the others search the rows already
// loaded.
bool isOrderScreen(const QString &Name)
{
    static const QStringList names{QStringLiteral("frmSalesDeliveries"), QStringLiteral("frmJobOrders"),
                                   QStringLiteral("frmSalesOrders"), QStringLiteral("frmPurchaseOrders"),
                                   QStringLiteral("frmAssemblyOrders")};
    return names.contains(Name);
}

// The key's field as the dataset has it; empty when it has none.
QString datasetField(const db::DataSet *DataSet, const QString &Field)
{
    for (const db::FieldDef &def : DataSet->fieldDefs())
        if (def.name.compare(Field.trimmed(), Qt::CaseInsensitive) == 0)
            return def.name;
    return QString();
}

// SETPROPERTY's "component;kind;property;value": only a property that the
// component of this form declares and can write is set, a set ("flags")
// from its flag names. Anything else is refused with a message naming it,
// and the script's screen parameters are then cleared (by the caller).
class ScreenPropertyRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A null target means that no property was asked for. The values are checked when this is filled
// and written only at the end of applyScreenParameters.
struct ScreenProperty {
    QObject *target = nullptr;
    QMetaProperty property;
    QVariant value;
};

// Only reads and checks; nothing on the form changes here. "pcMaster;ordinal;currentIndex;2"
// yields the component pcMaster, its property currentIndex and the number 2.
ScreenProperty readScreenProperty(QWidget *Form, const QString &Parameter)
{
    const QStringList parts = Parameter.split(QLatin1Char(';'));
    // Does not return: it shows the message and throws, so the code after each call may rely on
    // the check having passed.
    auto refuse = [&](const QString &why) {
        core::ShowMessageDialog(QStringLiteral("Cannot set the screen property ") + Parameter + QStringLiteral(": ")
                                    + why,
                                core::MsgKind::Error, ui::BtnOK);
        throw ScreenPropertyRefused(why.toStdString());
    };
    // Exactly four parts are needed, so a value containing a semicolon is refused.
    if (parts.size() != 4)
        refuse(QStringLiteral("it needs a component, a kind, a property and a value"));
    const QString name = parts.at(0).trimmed();
    QObject *target = Form->objectName() == name ? Form : Form->findChild<QObject *>(name);
    if (name.isEmpty() || !target)
        refuse(QStringLiteral("the screen has no component ") + name);
    const QString kind = parts.at(1).trimmed().toLower();
    const QByteArray property = parts.at(2).trimmed().toLatin1();
    const QMetaObject *meta = target->metaObject();
    int index = property.isEmpty() ? -1 : meta->indexOfProperty(property.constData());
    // The names scripts use ("Caption", "Text") stand for the widget's own.
    if (index < 0 && !property.isEmpty()) {
        const QByteArray alias = script::classlib::qtPropertyFor(target, parts.at(2).trimmed());
        if (!alias.isEmpty())
            index = meta->indexOfProperty(alias.constData());
    }
    if (index < 0)
        refuse(name + QStringLiteral(" has no property ") + parts.at(2).trimmed());
    const QMetaProperty p = meta->property(index);
    if (!p.isWritable())
        refuse(QStringLiteral("the property ") + parts.at(2).trimmed() + QStringLiteral(" of ") + name
               + QStringLiteral(" cannot be written"));
    const QString value = parts.at(3);
    QVariant v;
    if (kind == QLatin1String("string")) {
        v = value;
    } else if (kind == QLatin1String("ordinal")) {
        bool ok = false;
        v = value.trimmed().toInt(&ok);
        if (!ok)
            refuse(value + QStringLiteral(" is no whole number"));
    } else if (kind == QLatin1String("set")) {
        if (!p.isFlagType())
            refuse(QStringLiteral("the property ") + parts.at(2).trimmed() + QStringLiteral(" is no set"));
        // "[AlignLeft, AlignTop]" becomes "AlignLeft|AlignTop", the form keysToValue reads. "[]"
        // ends up empty and stands for no flags, that is 0; it skips the name lookup, which is why
        // ok is looked at only for a text that is not empty.
        QString flags = value.trimmed();
        flags.remove(QLatin1Char('[')).remove(QLatin1Char(']')).replace(QLatin1Char(','), QLatin1Char('|'));
        flags.remove(QLatin1Char(' '));
        bool ok = false;
        const int bits = flags.isEmpty() ? 0 : p.enumerator().keysToValue(flags.toLatin1().constData(), &ok);
        if (!flags.isEmpty() && !ok)
            refuse(value + QStringLiteral(" names no flags of ") + parts.at(2).trimmed());
        v = bits;
    } else {
        refuse(QStringLiteral("the kind ") + parts.at(1).trimmed() + QStringLiteral(" is not string, ordinal or set"));
    }
    if (!v.canConvert(p.metaType()))
        refuse(QStringLiteral("the value ") + value + QStringLiteral(" does not fit the property"));
    return {target, p, v};
}

// Works in a fixed order: record, page, function, property. A list that lacks the record ends the
// run before the last three.
void applyScreenParameters(const QString &Parameters, QWidget *Form)
{
    QMap<QString, QString> values;
    for (const QString &line : Parameters.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const int eq = line.indexOf(QLatin1Char('='));
        // A line without "=" or with nothing before it is skipped. Names are trimmed and put in
        // capitals, values are kept as written, and of two lines with the same name the later one
        // counts.
        if (eq > 0)
            values.insert(line.left(eq).trimmed().toUpper(), line.mid(eq + 1));
    }
    // A property that cannot be set is refused before anything is applied.
    ScreenProperty property;
    if (const QString set = values.value(QStringLiteral("SETPROPERTY")); !set.trimmed().isEmpty())
        property = readScreenProperty(Form, set);
    const bool hasTab = values.contains(QStringLiteral("TABINDEX"));
    // Without the parameter the index is -1, which the test for tabs below 2 further down treats
    // like the first pages.
    const int tab = hasTab ? values.value(QStringLiteral("TABINDEX")).trimmed().toInt() : -1;
    if (values.contains(QStringLiteral("KEYFIELD")) && values.contains(QStringLiteral("KEYVALUE"))) {
        const QString include = values.value(QStringLiteral("INCLUDECLOSEDUPDATED")).trimmed();
        // A missing value leaves the check box alone; any value other than TRUE or 1 unticks it.
        if (!include.isEmpty())
            if (auto *box = Form->findChild<QCheckBox *>(QStringLiteral("chbxListStatus")))
                box->setChecked(include.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                                || include == QLatin1String("1"));
        // An edit view lists its entry dataset and shows the record in its
        // first detail dataset.
        const bool editView = core::FormClassName(Form) == QLatin1String("TfrmEditForm");
        auto *list = Form->findChild<db::DataSet *>(editView ? QStringLiteral("qryMasterEntry_") : QStringLiteral("qryMaster_"));
        auto *entry = Form->findChild<db::DataSet *>(editView ? QStringLiteral("DC_1") : QStringLiteral("qryMasterEntry_"));
        if (list) {
            const QString field = datasetField(list, values.value(QStringLiteral("KEYFIELD")));
            const QString value = values.value(QStringLiteral("KEYVALUE"));
            bool found = false;
            auto *sql = qobject_cast<db::SqlDataSet *>(list);
            if (isOrderScreen(Form->objectName()) && sql) {
                const QString none = QStringLiteral("TEMPNOREC");
                if (sql->hasCondition(none)) {
                    if (tab < 2)
                        sql->setConditionEnabled(none, false);
                    else if (!sql->conditionNames().isEmpty())
                        sql->removeCondition(sql->conditionNames().last());
                }
                const QString locate = QStringLiteral("KEYLOCATE");
                // A key field the dataset lacks gives a condition that is never true, so the
                // search ends as not found. Otherwise the name put into the statement is the
                // dataset's own spelling, and the value goes in as a parameter.
                const QString test = field.isEmpty() ? QStringLiteral("1=0") : field + QStringLiteral("=:KEYLOCATEVALUE");
                // A second call finds the condition of the first one and rewrites it. It stays
                // enabled afterwards, so the list goes on showing only that key until something
                // switches it off.
                if (sql->hasCondition(locate)) {
                    sql->setConditionText(locate, test);
                    sql->setConditionEnabled(locate, true);
                } else {
                    sql->addCondition(locate, test, true);
                }
                sql->setParam(QStringLiteral("KEYLOCATEVALUE"), value);
                if (sql->isActive())
                    sql->applyConditions();
                else
                    sql->open();
                found = !sql->isEmpty();
            } else if (!field.isEmpty() && list->isActive()) {
                // Looks only among the rows the open list already holds, ignoring case; a closed
                // list counts as not found.
                found = list->locate(field, value, db::LocateCaseInsensitive);
            }
            if (found && entry) {
                // Closed first, so that opening it reads the record the list now stands on.
                if (entry->isActive())
                    entry->close();
                entry->open();
            }
            // Stopping here keeps a FUNCTION such as DELETE from acting on whatever other record
            // is current.
            if (!found)
                return;
        }
    }
    // An empty value is tested apart, since toInt would turn it into 0 and bring the first page to
    // the front.
    if (hasTab && !values.value(QStringLiteral("TABINDEX")).trimmed().isEmpty())
        if (auto *pages = Form->findChild<QTabWidget *>(QStringLiteral("pcMaster")))
            pages->setCurrentIndex(tab);
    static const QMap<QString, QString> functions{{QStringLiteral("ADD"), QStringLiteral("acAdd")},
                                                  {QStringLiteral("SAVE"), QStringLiteral("acSave")},
                                                  {QStringLiteral("CANCEL"), QStringLiteral("acCancel")},
                                                  {QStringLiteral("DELETE"), QStringLiteral("acDelete")}};
    const QString function = functions.value(values.value(QStringLiteral("FUNCTION")).trimmed().toUpper());
    // A name outside the table gives an empty string and runs nothing.
    if (!function.isEmpty())
        if (auto *action = Form->findChild<QAction *>(function))
            action->trigger();
    // Written after the function, so the value holds on the screen as the function left it.
    if (property.target)
        property.property.write(property.target, property.value);
}

} // namespace

void ApplyScreenParameters(const QString &Parameters, QWidget *Form, const QString &FormName)
{
    if (!Form)
        Form = FindFormByName(FormName);
    // Without a form nothing is applied, and the script's stored parameters stay as they are.
    if (!Form)
        return;
    try {
        applyScreenParameters(Parameters, Form);
    } catch (const ScreenPropertyRefused &) {
        // Shown already; nothing else of the screen changes.
    } catch (...) {
        // Cleared before the error goes on, so that the parameters of a failed call do not linger
        // for a later one.
        core::run().ScriptScreenParameters.clear();
        throw;
    }
    core::run().ScriptScreenParameters.clear();
}

} // namespace common

namespace common {

bool DataSetHasSelectedRows(db::DataSet *DataSet, const QString &SelectField, const QString &SecondField)
{
    if (!DataSet || !DataSet->isActive())
        return false;
    const QString selectName = SelectField.trimmed().isEmpty() ? QStringLiteral("SelectLine") : SelectField;
    // A reference to the field, not to a value: it reads the current record, so the loop below
    // gets a new answer at each row.
    db::Field &select = DataSet->fieldByName(selectName);
    db::Field *second = SecondField.trimmed().isEmpty() ? nullptr : &DataSet->fieldByName(SecondField);
    const db::Bookmark mark = DataSet->bookmark();
    DataSet->disableControls();
    // Its destructor puts the old record back and releases the controls on every way out, an
    // exception included. It refers to the bookmark above, which outlives it because it was
    // declared earlier.
    struct Restore {
        db::DataSet *d;
        const db::Bookmark &m;
        ~Restore()
        {
            // An exception leaving a destructor would end the program; caught here, a lost
            // bookmark still lets the controls be enabled again.
            try {
                d->gotoBookmark(m);
            } catch (...) {
            }
            d->enableControls();
        }
    } restore{DataSet, mark};
    // Stops at the first hit. With a second field given, both must be true in the same row.
    for (DataSet->first(); !DataSet->eof(); DataSet->next())
        if (select.asBool() && (!second || second->asBool()))
            return true;
    return false;
}

void AddAdditionalFieldColumns(const QString &ModuleName, ui::TGridView *View, db::SqlDataSet *DataSet,
                               const QString &Alias)
{
    if (!View || !DataSet)
        return;
    QString fields, captions, flags;
    int count = 0;
    if (!BuildAdditionalFieldLists(ModuleName, fields, captions, Alias, count, flags) || fields.isEmpty())
        return;
    // The list is appended as built, so it must bring its own leading comma; the split below drops
    // the empty part such a comma makes.
    DataSet->fieldsClause += fields;
    const QStringList names = fields.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList titles = captions.split(QLatin1Char(','));
    auto taken = [&](const QString &name) {
        for (ui::TGridColumn *c : View->columns())
            if (c->objectName() == name)
                return true;
        return false;
    };
    for (int i = 0; i < names.size(); ++i) {
        // Should there be fewer captions than fields, value gives an empty title instead of
        // failing.
        ui::TGridColumn *column = View->addColumn(QStringLiteral("NOTYETASSIGNED"), titles.value(i));
        column->readOnly = true;
        // Field A.CODE in a view tvList gives "cxColumn_tvListA_CODE". If that name is taken, the
        // first field tries "cxColumn_1", then "cxColumn_2", until one is free within this view.
        QString name = QStringLiteral("cxColumn_") + View->name() + names.at(i).trimmed().replace(QLatin1Char('.'), QLatin1Char('_'));
        for (int k = i + 1; taken(name); ++k)
            name = QStringLiteral("cxColumn_") + QString::number(k);
        column->setObjectName(name);
    }
}

void AddAdditionalFieldRows(ui::TDBVerticalGrid *VerticalGrid)
{
    core::CreateAddVGRows(VerticalGrid);
}

// Deletes only the current user's rows. With UseDate set, those from FromDate on go, that moment
// included, and older ones stay; without it the user's whole history goes.
void ClearActivityHistory(bool UseDate, const QDateTime &FromDate)
{
    QString sql = QStringLiteral("delete from OPCENTREHISTORY where SYSUSERCREATED=:SYSUSERCREATED");
    core::SqlParams params{{QStringLiteral("SYSUSERCREATED"), core::run().CurrentUserName}};
    if (UseDate) {
        sql += QStringLiteral(" and SYSDATECREATED>=:SYSDATECREATED");
        params.insert(QStringLiteral("SYSDATECREATED"), FromDate);
    }
    db::Database &database = core::companyDatabase();
    // Runs in a transaction of its own, so the deletion does not depend on edits still pending
    // elsewhere.
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, params, &t); });
}

} // namespace common
