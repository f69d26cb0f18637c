// The "Workflow" page: the user's workflow drawings (WORKFLOWS), one button
// each on the workflow bar, the canvas whose objects open screens and
// outputs and run scripts, the objects' own script timers, and the two
// pop-up menus of the canvas.
#include "common/desktop/desktoptiles.h"

#include "common/desktop/actionreference.h"
#include "core/actiondispatch.h"
#include "core/coresettings.h"
#include "core/fieldlookups.h"
#include "core/frmmain.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/flexcanvas.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <QDebug>

namespace common {

namespace {

const char *const kMoveMessage = "Workflow Move / Re-Size Mode: Please click Move / Re-Size again when you are done";
const char *const kWorkflowFilter = "Tarvane Workflow File (*.dat)";

struct WorkflowRow {
    QString caption;
    QString file;
};

// Rows come in WORKFLOWSEQUENCE order, and callers rely on it: the first row is the workflow shown
// after a log-in and the one "[DEFAULT]" stands for. A database without the table gives an empty
// list, the same as a user without workflows.
QList<WorkflowRow> userWorkflows()
{
    QList<WorkflowRow> rows;
    if (!core::TableExists(QStringLiteral("WORKFLOWS")))
        return rows;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select * from WORKFLOWS where USERNAME=:USERNAME order by WORKFLOWSEQUENCE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("USERNAME"), core::run().CurrentUserName);
    q.execute();
    while (q.next())
        rows.append({q.value(QStringLiteral("WORKFLOWCAPTION")).toString(), q.value(QStringLiteral("WORKFLOWFILENAME")).toString()});
    return rows;
}

// A null menu gives null, so a QPointer whose menu is gone can be passed in.
QAction *findAction(QMenu *menu, const char *name)
{
    return menu ? menu->findChild<QAction *>(QLatin1String(name)) : nullptr;
}

void showInfoMessage(core::TfrmMain *main, const QString &text)
{
    main->mnuInfoMessage->setText(text);
    main->mnuInfoMessageItem->setVisible(!text.isEmpty());
}

} // namespace

// --- building

void TDesktop::buildWorkflow(core::TfrmMain *main)
{
    auto *layout = qobject_cast<QHBoxLayout *>(main->tsWorkflow->layout());
    auto *flex = new ui::TFlexCanvas(main->tsWorkflow);
    // Stays hidden until LoadWorkflow() has a drawing to show.
    flex->hide();
    if (layout) {
        // The canvas takes the room the design's spacer kept for it.
        if (QLayoutItem *spacer = layout->itemAt(0); spacer && spacer->spacerItem())
            delete layout->takeAt(0);
        layout->insertWidget(0, flex, 1);
    }
    m_flex = flex;
    // The canvas is the context object of these connections, so they end with it. Left clicks run
    // the object whatever the edit setting is; DisableWorkflowEdit takes away only the two pop-ups
    // and with them all editing from the canvas.
    QObject::connect(flex, &ui::TFlexCanvas::objectClicked, flex,
                     [this](ui::FlexObject *object, Qt::MouseButton button, const QPoint &globalPos) {
                         if (button == Qt::LeftButton)
                             core::RunHandler([&] { ExecuteWorkflowObject(object); });
                         else if (button == Qt::RightButton && !core::coreSettings().DisableWorkflowEdit)
                             OpenObjectPopup(object, globalPos);
                     });
    QObject::connect(flex, &ui::TFlexCanvas::canvasContextRequested, flex, [this](const QPoint &globalPos) {
        if (!core::coreSettings().DisableWorkflowEdit)
            OpenCanvasPopup(globalPos);
    });

    // The canvas pop-up.
    auto *canvasMenu = new QMenu(main);
    canvasMenu->setObjectName(QStringLiteral("pumnuFlex"));
    auto add = [](QMenu *menu, const char *name, const char *caption) {
        QAction *a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QObject::connect(add(canvasMenu, "mnuWFReload", "Refresh"), &QAction::triggered, flex,
                     [this] { core::RunHandler([&] { LoadWorkflow(QString()); }); });
    QAction *move = add(canvasMenu, "mnuWFMove", "Move / Re-Size");
    move->setCheckable(true);
    // Uses toggled, so that a change of the tick made by code switches the mode as well. "Assign
    // Function" below uses triggered for the opposite reason.
    QObject::connect(move, &QAction::toggled, flex, [this](bool on) { core::RunHandler([&] { SetMoveMode(on); }); });
    // There is no designer program to start.
    add(canvasMenu, "mnuWFEdit", "Edit Workflow")->setVisible(false);
    QObject::connect(add(canvasMenu, "mnuLoadWorkflow", "Load from file"), &QAction::triggered, flex,
                     [this] { core::RunHandler([&] { LoadFromFileClick(); }); });
    QObject::connect(canvasMenu, &QMenu::aboutToHide, flex, [this] {
        if (m_flex)
            m_flex->viewport()->update();
    });
    m_pumnuFlex = canvasMenu;

    // The object pop-up.
    auto *objectMenu = new QMenu(main);
    objectMenu->setObjectName(QStringLiteral("pumnuWFObject"));
    QAction *assign = add(objectMenu, "mnuWFAssignFunction", "Assign Function");
    assign->setCheckable(true);
    // Only a user's click emits triggered. When assignTimerTimer() clears the tick with
    // setChecked(false), this handler does not run.
    QObject::connect(assign, &QAction::triggered, flex, [this](bool on) {
        if (on) {
            // The target is copied, because the pop-up may be opened on another object before the
            // menu entry to assign is clicked.
            m_assignObjectId = m_popupObjectId;
            StartWorkflowAssignMode();
        } else if (core::TfrmMain *m = core::frmMain()) {
            m->WorkflowAssignMode = false;
            m->mnuInfoMessageItem->setVisible(false);
            // 0 stands for no target, so EditFlexObject() leaves the drawing alone if an entry
            // still arrives after the cancel.
            m_assignObjectId = 0;
        }
    });
    auto *intervalBox = new QWidget(objectMenu);
    auto *intervalLayout = new QHBoxLayout(intervalBox);
    intervalLayout->setContentsMargins(4, 2, 4, 2);
    intervalLayout->addWidget(new QLabel(QStringLiteral("Refresh Interval (minutes)"), intervalBox));
    m_intervalSpin = new QSpinBox(intervalBox);
    m_intervalSpin->setObjectName(QStringLiteral("mnuWFIntervalSpin"));
    // All three kinds of value mean something to LoadWorkflow(): -1 runs the script once at each
    // load, 0 gives it no run of its own, and 1 or more is a timer in minutes.
    m_intervalSpin->setRange(-1, 100000);
    intervalLayout->addWidget(m_intervalSpin);
    auto *interval = new QWidgetAction(objectMenu);
    interval->setObjectName(QStringLiteral("mnuWFInterval"));
    interval->setText(QStringLiteral("Refresh Interval (minutes)"));
    // The action takes ownership of the box and its spin box.
    interval->setDefaultWidget(intervalBox);
    objectMenu->addAction(interval);
    QObject::connect(add(objectMenu, "mnuObjectID", "Object ID"), &QAction::triggered, flex, [] {
        core::ShowMessageDialog(QStringLiteral("The object id is used to reference workflow objects when using scripting"),
                                ui::MsgKind::Information, ui::BtnOK);
    });
    QObject::connect(add(objectMenu, "mnuStoreScript", "Store Script"), &QAction::triggered, flex,
                     [this] { core::RunHandler([&] { StoreScriptClick(); }); });
    QObject::connect(add(objectMenu, "mnuWFLinkTo", "Link to another Workflow"), &QAction::triggered, flex,
                     [this] { core::RunHandler([&] { LinkToWorkflowClick(false); }); });
    QObject::connect(add(objectMenu, "mnuWFLinkToDefault", "Link to default Workflow"), &QAction::triggered, flex,
                     [this] { core::RunHandler([&] { LinkToWorkflowClick(true); }); });
    // The spin box has no button to confirm it, so closing the pop-up is what accepts a new
    // interval.
    QObject::connect(objectMenu, &QMenu::aboutToHide, flex, [this] {
        // After the entry chosen has run.
        QTimer::singleShot(0, m_flex, [this] { core::RunHandler([&] { ObjectPopupClosed(); }); });
    });
    m_pumnuWFObject = objectMenu;

    QObject::connect(main->WFAssignTimer, &QTimer::timeout, main, [this] { assignTimerTimer(); });
}

// --- the workflow bar

bool TDesktop::GenerateWorkflowButtons()
{
    core::TfrmMain *main = core::frmMain();
    if (!main)
        return true;
    wire();
    // The old user's buttons and their count go first, so the pageChanged() below hides the bar
    // while the new list is read.
    main->WFBar->clear();
    m_workflowButtons = 0;
    // Another user's workflow never stays.
    m_workflowFile.clear();
    pageChanged();
    // With the file name cleared above, this load just hides the canvas and stops the script
    // timers of the previous user.
    if (!core::coreSettings().EnableWorkflow)
        return LoadWorkflow(QString());
    QList<WorkflowRow> rows = userWorkflows();
    if (rows.isEmpty()) {
        // The single file of older databases becomes the first workflow.
        QString file;
        core::scriptHost().GetUserWorkflowFiles(file);
        // The rows are read again only after the first workflow was really added; otherwise the
        // list stays empty, no button is made and the page has no drawing.
        if (!file.trimmed().isEmpty() && core::scriptHost().AddFirstWorkflow(file))
            rows = userWorkflows();
    }
    if (!rows.isEmpty())
        m_workflowFile = rows.first().file;
    for (const WorkflowRow &row : rows) {
        QAction *button = main->WFBar->addAction(row.caption);
        button->setObjectName(QStringLiteral("WFButton_%1").arg(m_workflowButtons));
        // The button keeps the caption and not the file. The file is looked up at each click, so a
        // row that was given another file since then opens the new one.
        const QString caption = row.caption;
        QObject::connect(button, &QAction::triggered, main,
                         [this, caption] { core::RunHandler([&] { workflowButtonClick(caption); }); });
        ++m_workflowButtons;
    }
    // Called a second time because the count is final only now: with two buttons the bar appears,
    // with one it stays hidden.
    pageChanged();
    // The first workflow shows at once, as after every change of user.
    return LoadWorkflow(QString());
}

QString TDesktop::workflowFileOfCaption(const QString &Caption) const
{
    // An exact match is tried over all rows before letter case is ignored. With "Sales" and
    // "SALES" both present each button finds its own file, while "sales" would get the first of
    // the two in sequence. No match gives an empty name, which LoadWorkflow() treats as nothing to
    // show.
    const QList<WorkflowRow> rows = userWorkflows();
    for (const WorkflowRow &r : rows)
        if (r.caption == Caption)
            return r.file;
    for (const WorkflowRow &r : rows)
        if (r.caption.compare(Caption, Qt::CaseInsensitive) == 0)
            return r.file;
    return QString();
}

void TDesktop::workflowButtonClick(const QString &Caption)
{
    m_workflowFile = workflowFileOfCaption(Caption);
    LoadWorkflow(QString());
}

// --- loading

void TDesktop::stopScriptTimers()
{
    qDeleteAll(m_scriptTimers);
    // The list holds plain pointers, so it must be emptied along with the deletion;
    // ScriptTimerOf() reads through them.
    m_scriptTimers.clear();
}

QTimer *TDesktop::ScriptTimerOf(int ObjectId) const
{
    // Null when the object has no timer. A timer that was stopped by setting its interval to 0 or
    // -1 is still found.
    for (QTimer *t : m_scriptTimers)
        if (t->property("objectId").toInt() == ObjectId)
            return t;
    return nullptr;
}

bool TDesktop::LoadWorkflow(const QString &File)
{
    if (core::IsServiceSession())
        return true;
    wire();
    // A blank File means "load the current one again", which is how most callers use it after
    // setting m_workflowFile themselves. The result is false only without a canvas or when the
    // file cannot be read; having nothing to show counts as success.
    if (!File.trimmed().isEmpty())
        m_workflowFile = File;
    if (!m_flex)
        return false;
    m_flex->restoreHovered();
    // Hiding the canvas and stopping the timers come before the early returns below, so none of
    // them leaves the old drawing in view or its scripts running.
    m_flex->hide();
    stopScriptTimers();
    if (!core::coreSettings().EnableWorkflow || m_workflowFile.trimmed().isEmpty())
        return true;
    // The expanded path is kept, so SaveWorkflow() later writes to the very file that was loaded.
    m_workflowFile = core::ExpandPath(m_workflowFile.trimmed());
    if (!QFileInfo::exists(m_workflowFile)) {
        // A missing file is no error: the canvas is emptied and stays hidden, without a message.
        m_flex->clearDrawing();
        return true;
    }
    QString error;
    if (!m_flex->loadFromFile(m_workflowFile, error)) {
        core::ShowMessageDialog(error, ui::MsgKind::Error, ui::BtnOK);
        return false;
    }
    // Ids are collected instead of pointers, and the scripts run after the loop, so that a script
    // which changes the drawing cannot disturb the walk through its objects.
    QList<int> runNow;
    for (ui::FlexObject *o : m_flex->document().allObjects()) {
        if (!o->hasValue(QStringLiteral("Script")) && !o->hasValue(QStringLiteral("StoredScript")))
            continue;
        const QString intervalText = o->value(QStringLiteral("ScriptInterval")).trimmed();
        if (intervalText.isEmpty())
            continue;
        // Text that is no number reads as 0, so it gives neither a run nor a timer, as does
        // anything below -1. "5" makes a timer of 300000 ms.
        const int minutes = intervalText.toInt();
        if (minutes == -1) {
            runNow << o->id;
        } else if (minutes >= 1) {
            // A child of the canvas, so it cannot outlive the drawing it acts on. It carries the
            // id and looks the object up again at every tick.
            auto *timer = new QTimer(m_flex);
            timer->setProperty("objectId", o->id);
            timer->setInterval(minutes * 60000);
            const int id = o->id;
            QObject::connect(timer, &QTimer::timeout, m_flex, [this, id] { RunWorkflowObjectScript(id); });
            timer->start();
            m_scriptTimers << timer;
        }
    }
    for (int id : runNow)
        RunWorkflowObjectScript(id);
    // Timed scripts also run at once; otherwise an object with an interval of 30 would show old
    // data for its first half hour.
    for (QTimer *t : m_scriptTimers)
        if (t->isActive())
            RunWorkflowObjectScript(t->property("objectId").toInt());
    // Shown only after the scripts have run, so the first picture already has what they changed.
    m_flex->show();
    m_flex->fitToWindow();
    pageChanged();
    return true;
}

bool TDesktop::LoadWorkflowDrawing(const QString &Path, QGraphicsScene &Scene)
{
    // The drawing without the canvas: the scene keeps the pictures, the
    // objects go with the document.
    ui::FlexDocument document;
    QString error;
    if (!document.load(Path, error))
        return false;
    // Cleared only after the file was read, so a failed load leaves the scene as it was. A drawing
    // without an active scheme gives an empty scene and still true.
    Scene.clear();
    if (ui::FlexScheme *scheme = document.activeScheme())
        ui::drawFlexScheme(document, *scheme, Scene);
    return true;
}

// --- running

void TDesktop::RunWorkflowObjectScript(int ObjectId)
{
    // Timers keep ticking in move mode, but their ticks do nothing until it ends.
    if (!m_flex || m_flex->moveMode() || core::TerminationRequested())
        return;
    ui::FlexObject *o = m_flex->objectById(ObjectId);
    if (!o)
        return;
    // Scripts that run by themselves never put up a box: without a script
    // engine they are left alone, and their failures are swallowed.
    if (!core::scriptHost().ScriptsCanRun())
        return;
    try {
        // A stored script goes before a named one, the same order as on a click. It is kept as
        // comma text with one entry for each line, as StoreScriptClick() writes it, so the lines
        // are joined again before the run.
        const QString stored = o->value(QStringLiteral("StoredScript")).trimmed();
        if (!stored.isEmpty()) {
            const QString text = core::PrepareScriptUnitText(core::ParseCommaText(stored).join(QStringLiteral("\r\n")));
            core::scriptHost().RunNamedScript(QStringLiteral("Workflow Object:") + QString::number(o->id), text);
        } else {
            core::scriptHost().RunCustomScript(o->value(QStringLiteral("Script")).trimmed(), false, false, false);
        }
    } catch (const std::exception &e) {
        // Logged and not passed on: this runs from a timer's slot, and Qt does not support
        // exceptions leaving a slot. The catch below does the same for those not derived from
        // std::exception.
        qInfo().noquote() << "Workflow object" << ObjectId << "script failed:" << e.what();
    } catch (...) {
        qInfo().noquote() << "Workflow object" << ObjectId << "script failed";
    }
}

bool TDesktop::ExecuteWorkflowObject(ui::FlexObject *Object)
{
    // In move mode a click is part of arranging the drawing and must not start anything.
    if (!Object || !m_flex || m_flex->moveMode() || m_flex->isInert(Object))
        return false;
    // Both are set before anything runs, so a script started by this click already sees the
    // object's id.
    m_workflowClickedId = Object->id;
    core::run().WorkflowObjectClicked = Object->id;
    const QString screenName = QStringLiteral("Workflow Object: ") + QString::number(Object->id);
    if (!core::LogUsageWhenLogging(QStringLiteral("Workflow"), screenName, QStringLiteral("WF")))
        return false;
    // The order is the priority: the first key with a value is run and the rest are ignored. An
    // object with both Script and Report runs its script and never opens the report from here.
    static const char *const kKeys[] = {"Action", "StoredScript", "Script", "Link", "EditView",
                                        "CustomDataScreen", "Report", "View", "Inquiry", "Workflow"};
    for (const char *key : kKeys) {
        const QString value = Object->value(QLatin1String(key)).trimmed();
        if (value.isEmpty())
            continue;
        if (qstrcmp(key, "StoredScript") == 0) {
            const QString text = core::PrepareScriptUnitText(core::ParseCommaText(value).join(QStringLiteral("\r\n")));
            return core::scriptHost().RunNamedScript(QStringLiteral("Workflow Object:") + QString::number(Object->id), text);
        }
        if (qstrcmp(key, "Workflow") == 0) {
            QString file = value;
            // "[DEFAULT]" is resolved at the click, not when the link was made, so it follows the
            // user's current first workflow. Without any rows the single file of older databases
            // is asked for.
            if (value.compare(QLatin1String("[DEFAULT]"), Qt::CaseInsensitive) == 0) {
                const QList<WorkflowRow> rows = userWorkflows();
                if (!rows.isEmpty())
                    file = rows.first().file;
                else
                    core::scriptHost().GetUserWorkflowFiles(file);
            }
            // Set directly instead of being passed to LoadWorkflow(), which ignores a blank
            // argument and would show the old workflow again. The load replaces the drawing Object
            // belongs to, so Object must not be used afterwards.
            m_workflowFile = file;
            return LoadWorkflow(QString());
        }
        return ExecuteReferenceKey(QLatin1String(key), value);
    }
    // An object without a function still had its id recorded and its click logged.
    return false;
}

// --- editing

bool TDesktop::SaveWorkflow()
{
    // Without a current file there is nowhere to write, and this returns without a message.
    if (!m_flex || m_workflowFile.trimmed().isEmpty())
        return false;
    QString error;
    if (!m_flex->saveToFile(m_workflowFile, error)) {
        core::ShowMessageDialog(error, ui::MsgKind::Error, ui::BtnOK);
        return false;
    }
    return true;
}

bool TDesktop::SetWorkflowObjectValue(int ObjectId, const QString &Name, const QString &Value, bool Save)
{
    ui::FlexObject *o = m_flex ? m_flex->objectById(ObjectId) : nullptr;
    if (!o)
        return false;
    // The value is set in memory first and stays there even if the save fails, so false can mean
    // either no such object or a drawing not written.
    o->setValue(Name, Value);
    return !Save || SaveWorkflow();
}

bool TDesktop::EditFlexObject(const QString &Reference)
{
    core::TfrmMain *main = core::frmMain();
    // The target comes from m_assignObjectId, which every caller has to set beforehand. At 0, or
    // when a load has removed the object, nothing is changed.
    ui::FlexObject *o = m_flex && m_assignObjectId ? m_flex->objectById(m_assignObjectId) : nullptr;
    if (o) {
        // The whole list is replaced, so the object ends up with this one reference and no longer
        // has the values it held before.
        o->userData = QStringList{Reference};
        const QString caption = CaptionOfReference(Reference);
        // The question is asked last, only for a text object and only when there is a caption to
        // offer; pictures and other shapes keep their look.
        if (!caption.trimmed().isEmpty() && o->kind == QLatin1String("text")
            && core::ShowMessageDialog(QStringLiteral("Would you like to update caption to ") + caption + QLatin1Char('?'),
                                       ui::MsgKind::Information, ui::BtnYes | ui::BtnNo)
                   == ui::mrYes)
            m_flex->setObjectText(o, caption);
        SaveWorkflow();
        m_assignObjectId = 0;
    }
    // Started even when no object was found, since the assign mode has to end either way. It ends
    // at the timer's tick and not here, so WorkflowAssignMode is still set while the captured
    // click is being finished.
    if (main)
        main->WFAssignTimer->start();
    // True says that an object took the reference, not that the file was written; SaveWorkflow()
    // shows its own message.
    return o != nullptr;
}

void TDesktop::assignTimerTimer()
{
    core::TfrmMain *main = core::frmMain();
    if (!main)
        return;
    // One tick is enough; EditFlexObject() starts the timer again for the next assignment.
    main->WFAssignTimer->stop();
    main->WorkflowAssignMode = false;
    main->mnuInfoMessageItem->setVisible(false);
    if (QAction *assign = findAction(m_pumnuWFObject, "mnuWFAssignFunction"))
        assign->setChecked(false);
}

// --- the pop-ups

void TDesktop::OpenObjectPopup(ui::FlexObject *Object, const QPoint &GlobalPos)
{
    if (!Object || !m_pumnuWFObject)
        return;
    // The id is kept and not the pointer, because a load while the pop-up is open replaces the
    // objects.
    m_popupObjectId = Object->id;
    findAction(m_pumnuWFObject, "mnuObjectID")->setText(QStringLiteral("Object ID = ") + QString::number(Object->id));
    const bool scripted = Object->hasValue(QStringLiteral("Script")) || Object->hasValue(QStringLiteral("StoredScript"));
    // An interval makes sense only with a script to run, and a script can be stored only while the
    // object still refers to it by name.
    findAction(m_pumnuWFObject, "mnuWFInterval")->setVisible(scripted);
    findAction(m_pumnuWFObject, "mnuStoreScript")->setVisible(scripted && !Object->hasValue(QStringLiteral("StoredScript")));
    // A blank or missing interval reads as 0. The value is kept so that ObjectPopupClosed() can
    // tell whether the user changed it.
    m_intervalAtOpen = Object->value(QStringLiteral("ScriptInterval")).trimmed().toInt();
    m_intervalSpin->setValue(m_intervalAtOpen);
    m_pumnuWFObject->popup(GlobalPos);
}

void TDesktop::ObjectPopupClosed()
{
    if (!m_flex || !m_intervalSpin)
        return;
    // Taken before the load below, whose scripts run in between; the rest must go on with the
    // object this pop-up was opened on.
    const int id = m_popupObjectId;
    const int minutes = m_intervalSpin->value();
    // Closing the pop-up without a change writes nothing and does not restart a running timer.
    if (minutes == m_intervalAtOpen || !m_flex->objectById(id))
        return;
    m_intervalAtOpen = minutes;
    // Must come before the load below, which makes its timers from the ScriptInterval values of
    // the drawing.
    core::scriptHost().SetWorkflowObjectInterval(id, QStringLiteral("ScriptInterval"), QString::number(minutes), true);
    if (minutes > 0) {
        // A new timer is made by loading again.
        if (!ScriptTimerOf(id))
            LoadWorkflow(QString());
        // Restarted in full, so the first tick comes a whole interval from now: 15 gives 900000
        // ms.
        if (QTimer *t = ScriptTimerOf(id)) {
            t->stop();
            t->setInterval(minutes * 60000);
            t->start();
        }
    } else if (QTimer *t = ScriptTimerOf(id)) {
        // For 0 and -1 the timer is stopped but stays in the list, so a later positive interval
        // restarts it without loading the drawing again. A script set to -1 runs at the next load,
        // not now.
        t->setInterval(0);
        t->stop();
    }
}

void TDesktop::StoreScriptClick()
{
    ui::FlexObject *o = m_flex ? m_flex->objectById(m_popupObjectId) : nullptr;
    if (!o)
        return;
    const QString name = o->value(QStringLiteral("Script")).trimmed();
    if (name.isEmpty())
        return;
    // From here on the object holds a copy of the text, so later edits of the script in
    // CUSTOMSCRIPTS do not reach it.
    QString text = core::GetFieldValueByKey(QStringLiteral("CUSTOMSCRIPTS"), QStringLiteral("CUSTOMSCRIPT"), name,
                                            QStringLiteral("SCRIPTDESCRIPTION"), true);
    // The pair \r\n comes first in the pattern, so a Windows line end counts as one break:
    // "a\r\nb" gives two lines and not three.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    m_assignObjectId = o->id;
    EditFlexObject(QStringLiteral("StoredScript=") + core::BuildCommaText(lines));
}

void TDesktop::LinkToWorkflowClick(bool Default)
{
    if (!m_flex || !m_flex->objectById(m_popupObjectId))
        return;
    QString reference = QStringLiteral("Workflow=[DEFAULT]");
    if (!Default) {
        const QString file = QFileDialog::getOpenFileName(core::frmMain(), QString(), QString(), QLatin1String(kWorkflowFilter));
        // Cancel leaves the object's present function untouched.
        if (file.isEmpty())
            return;
        reference = QStringLiteral("Workflow=") + file;
    }
    // Set only now that there is a reference to assign, because a target left over from a
    // cancelled dialog would receive the next one.
    m_assignObjectId = m_popupObjectId;
    EditFlexObject(reference);
}

void TDesktop::OpenCanvasPopup(const QPoint &GlobalPos)
{
    if (m_pumnuFlex)
        m_pumnuFlex->popup(GlobalPos);
}

void TDesktop::SetMoveMode(bool On)
{
    core::TfrmMain *main = core::frmMain();
    if (!m_flex || !main)
        return;
    if (On) {
        // Nothing is written while the mode is on. All moves and size changes go to the file in
        // one save when it is switched off.
        m_flex->setMoveMode(true);
        showInfoMessage(main, QLatin1String(kMoveMessage));
        return;
    }
    // The mode ends before the save, so clicks and timed scripts work again even if the file
    // cannot be written.
    m_flex->setMoveMode(false);
    showInfoMessage(main, QString());
    SaveWorkflow();
    m_flex->viewport()->update();
}

void TDesktop::LoadFromFileClick()
{
    const QString file = QFileDialog::getOpenFileName(core::frmMain(), QString(), QString(), QLatin1String(kWorkflowFilter));
    if (file.isEmpty())
        return;
    // Set here as well as handed to the script host, since the load below works from this field.
    // The path is passed on as picked, before LoadWorkflow() expands it.
    m_workflowFile = file;
    core::scriptHost().SetUserWorkflowFile(file);
    LoadWorkflow(QString());
}

} // namespace common
