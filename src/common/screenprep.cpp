#include "common/screenprep.h"

#include "common/currencydisplay.h"

#include "common/screenfilters.h"
#include "common/screenmenus.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/listconfiguration.h"
#include "common/listgrid.h"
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
#include "common/itemhost.h"

#include <QAction>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace common {

namespace {

// The standard shortcuts of the master actions (the bare key codes).
struct StandardShortcut {
    const char *action;
    Qt::Key key;
};
constexpr StandardShortcut kMasterShortcuts[] = {
    {"acAdd", Qt::Key_F5}, {"acSave", Qt::Key_F6}, {"acCancel", Qt::Key_F7}, {"acDelete", Qt::Key_F8}};

constexpr int kDateTimeWithTimeTag = 1000;
constexpr int kHintHidePause = 25000;

void restoreFromMinimised(QWidget *form)
{
    if (form->windowState() & Qt::WindowMinimized)
        form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowNoState);
}

QString shortTimeFormat()
{
    return core::run().RunFormatSettings.locale.timeFormat(QLocale::ShortFormat);
}

bool isExactly(const QObject *object, const QMetaObject &meta)
{
    return object->metaObject() == &meta;
}

void setupDataSet(db::SqlDataSet *ds)
{
    const QString date = core::run().RunFormatSettings.shortDateFormat;
    const QString time = shortTimeFormat();
    ds->setProperty("DisplayFormatDate", date);
    ds->setProperty("DisplayFormatTime", time);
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
    if (p.repositoryName.isEmpty() || !p.items.isEmpty() || !core::dmModule())
        return;
    if (core::RepositoryComboEditor *combo = core::dmModule()->Repository->findCombo(p.repositoryName)) {
        p.kind = ui::EditorKind::Combo;
        p.items = combo->items;
    }
}

void addRelatedScriptItems(QWidget *form)
{
    const QStringList &list = RelatedScreenScripts();
    if (list.isEmpty())
        return;
    const QString caption = form->windowTitle();
    QString key = caption;
    const bool forSales = core::ForSales();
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
        if (!separatorAdded) {
            menu->addSeparator();
            separatorAdded = true;
        }
        const QString value = eq < 0 ? QString() : entry.mid(eq + 1);
        const int groupEq = value.indexOf(QLatin1Char('='));
        // The descriptions are shown as they are written: an "&" in one is
        // part of its text, not an accelerator.
        QAction *item;
        if (groupEq < 0) {
            item = menu->addAction(EscapeCaptionAmpersands(value));
        } else {
            const QString group = EscapeCaptionAmpersands(value.left(groupEq));
            QMenu *groupMenu = nullptr;
            for (QAction *a : menu->actions())
                if (a->menu() && a->text() == group) {
                    groupMenu = a->menu();
                    break;
                }
            if (!groupMenu)
                groupMenu = menu->addMenu(group);
            item = groupMenu->addAction(EscapeCaptionAmpersands(value.mid(groupEq + 1)));
        }
        item->setToolTip(value);
        item->setStatusTip(value);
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
    if (!Form)
        return false;
    bool result = true;
    if (!Form->isVisible()) {
        Form->close();
        result = false;
    }
    restoreFromMinimised(Form);
    if (result) {
        Form->raise();
        Form->activateWindow();
    }
    return result;
}

void SetupFormComponents(QWidget *Form, int Decimals, const QString &CurrencyCode)
{
    if (!Form)
        return;
    const QList<QObject *> components = Form->findChildren<QObject *>();
    for (QObject *c : components) {
        if (isExactly(c, db::SqlDataSet::staticMetaObject)) {
            setupDataSet(static_cast<db::SqlDataSet *>(c));
        } else if (auto *column = qobject_cast<ui::TGridColumn *>(c)) {
            setupColumn(column);
            resolveRepositoryEditor(column->properties);
        } else if (auto *row = qobject_cast<ui::TVerticalGridRow *>(c)) {
            resolveRepositoryEditor(row->properties);
        } else if (ui::TGridView *view = ui::asGridView(c)) {
            view->cellHints = true;
            view->hintHidePause = kHintHidePause;
        } else if (auto *vgrid = qobject_cast<ui::TDBVerticalGrid *>(c)) {
            vgrid->cellHints = true;
            vgrid->hintHidePause = kHintHidePause;
        }
    }
    SetCurrencyDecimalPlaces(Form, CurrencyCode, QString(), Decimals);
}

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
        try {
            BuildRelatedToolbar(Form);
            BuildScreenFilterBar(Form);
        } catch (const std::exception &) {
        }
    }
}

void PlaceNewScreen(QWidget *Form)
{
    if (!Form || !Form->isWindow() || Form->testAttribute(Qt::WA_Moved))
        return;
    core::CentreFormOnMainWindow(Form);
    if (Form->testAttribute(Qt::WA_Moved))
        return;
    QScreen *screen = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    Form->move(area.left() + qMax(0, (area.width() - Form->width()) / 2),
               area.top() + qMax(0, (area.height() - Form->height()) / 2));
}

void RunScreenModally(QWidget *Form)
{
    if (!Form)
        return;
    PlaceNewScreen(Form);
    QPointer<QWidget> form(Form);
    QEventLoop loop;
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
    if (screen)
        Form->setGeometry(screen->availableGeometry());
}

void PopupMenuBelowButton(QWidget *Button, QMenu *PopupMenu)
{
    if (!Button || !PopupMenu)
        return;
    PopupMenu->popup(Button->mapToGlobal(QPoint(0, Button->height())));
}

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
        SearchListGrid(form.ListGrid, form.qryMaster_, text, nullptr, connector, connector.trimmed().isEmpty());
    };
    c.refreshList = [](ui::TScreenForm &form) {
        if (form.qryMaster_ && form.qryMaster_->isActive())
            RefreshDataSet(*form.qryMaster_, false, true, true);
    };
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
    for (QWidget *w : Container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel *>(w))
            w->setEnabled(Enabled);
}

} // namespace common
