// The accounting link's background posting run and the data module's
// refresh timers after a data-trigger script.
#include "maindm.h"

#include "core/dberrorhandler.h"
#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/frmmain.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/actions.h"

#include <QPointer>

namespace core {

namespace {

const QString kSageEvolutionLive = QStringLiteral("Sage Evolution Live");

// The posting library of "Sage Evolution Live" wants the platform's
// component model set up on the thread that calls it. This platform has no
// component model: the hooks mark where that set-up belongs.
void beginThreadComponentModel() {}
void endThreadComponentModel() {}

// The GL-posting indicator belongs to the main window: the worker hands
// its update to the main thread.
void showPostingIndicator(TdmModule *module, bool InOrder, const QString &Hint)
{
    QMetaObject::invokeMethod(
        module,
        [InOrder, Hint] {
            if (TfrmMain *main = frmMain())
                main->UpdateGLPostingIndicator(InOrder, Hint);
        },
        Qt::QueuedConnection);
}

} // namespace

TAcclinkBackgroundWorker::TAcclinkBackgroundWorker(TdmModule *module) : QThread(module), m_module(module)
{
    setObjectName(QStringLiteral("AcclinkBackgroundWorker"));
}

void TAcclinkBackgroundWorker::run()
{
    try {
        m_module->AcclinkBackgroundWorkerWork(this);
    } catch (const std::exception &e) {
        // Nobody watches the run: the log says why it ended, and the next
        // tick tries again.
        qWarning("Tarvane accounting link: %s", qPrintable(ExceptionText(e)));
    } catch (...) {
        qWarning("Tarvane accounting link: the posting run failed");
    }
    // The run's own attachment goes with the run.
    db::endThreadSession();
}

void TdmModule::AcclinkBackgroundWorkerWork(TAcclinkBackgroundWorker *Worker)
{
    RunState &r = run();
    ScriptHost &scripts = scriptHost();
    const TAcclinkBackgroundWorker::Plan plan = Worker->plan;
    QByteArray script;
    bool componentModel = false;
    // In every outcome the requests are spent and the script is let go.
    struct CleanUp {
        RunState &r;
        QByteArray &script;
        bool &componentModel;
        ~CleanUp()
        {
            r.AccLinkPostNow = 0;
            r.AccLinkResendBatchNo = 0;
            script.clear();
            if (componentModel)
                endThreadComponentModel();
        }
    } cleanUp{r, script, componentModel};

    const int postNow = r.AccLinkPostNow;
    const int resendBatchNo = r.AccLinkResendBatchNo;
    if (postNow == 0 && plan.AtLeastPatch59) {
        bool ready = false;
        if (!scripts.IsJournalPostingReady(ready) || !ready)
            return;
    }

    r.AccLinkPostingBusy = true;
    // Marked posting first, then looked: an editor run starting meanwhile
    // sees the mark and backs off, or this sees the run and waits a tick.
    if (r.AccLinkEditorRunning) {
        r.AccLinkPostingBusy = false;
        return;
    }
    // This thread's own attachment, with the run's login.
    db::Database &database = companyDatabase();
    const QString style =
        db::selectValue(database, QStringLiteral("select ACCLINKOUTPUTSTYLE from SYSTEMMASTER"), {},
                        companyReadTransaction())
            .toString();
    const int runNumber =
        db::selectValue(database, QStringLiteral("select gen_id(CONNECTIONNO, -1) from RDB$DATABASE"), {},
                        companyReadTransaction())
            .toInt();
    double postingId = -1;
    const bool needsComponentModel = style == kSageEvolutionLive;

    if (!scripts.GetLedgerScript(style, script) || script.isEmpty())
        return;
    if (needsComponentModel) {
        beginThreadComponentModel();
        componentModel = true;
    }
    const bool connected = scripts.RunAccountingScript(script, postingId, runNumber, false);
    if (componentModel) {
        endThreadComponentModel();
        componentModel = false;
    }
    if (!connected) {
        showPostingIndicator(this, false, QStringLiteral("Unable to connect to: ") + style);
        return;
    }
    showPostingIndicator(this, true, QString());

    int batchFileNo = 0;
    const bool checked = scripts.RunJournalPostingCheck(resendBatchNo, postNow, postingId, batchFileNo);
    r.AccLinkPostNow = 0;
    r.AccLinkResendBatchNo = 0;
    if (!checked)
        return;
    if (postingId == 0 && !plan.DebugPosting)
        return;

    script.clear();
    if (!scripts.GetLedgerScript(style, script) || script.isEmpty())
        return;
    if (needsComponentModel) {
        beginThreadComponentModel();
        componentModel = true;
    }
    scripts.RunAccountingScript(script, postingId, batchFileNo, false);
}

void TdmModule::AcclinkBackgroundWorkerWorkComplete()
{
    RunState &r = run();
    r.AccLinkPostingBusy = false;
    r.AccLinkPostNow = 0;
    r.AccLinkResendBatchNo = 0;
    m_accLinkWorking = false;
    ui::TAction *link = MainActions ? MainActions->find(QStringLiteral("acAccountingLink")) : nullptr;
    if (!link || !link->isEnabled() || !scriptHostInstalled())
        return;
    try {
        scriptHost().UpdateFailedBatchesButton();
    } catch (const std::exception &e) {
        qWarning("Tarvane accounting link: %s", qPrintable(ExceptionText(e)));
    }
}

void TdmModule::AccLinkTimerTimer()
{
    const RunState &r = run();
    // Without the scripting subsystem there is no ledger script to run.
    if (m_destroyed || !scriptHostInstalled() || !IBDatabase || !IBDatabase->isConnected())
        return;
    if (r.QueueServiceMode) {
        try {
            scriptHost().CheckAccountingScriptUpdate(true);
        } catch (const std::exception &e) {
            qWarning("Tarvane accounting link: %s", qPrintable(ExceptionText(e)));
        }
    }
    if (m_accLinkWorking)
        return;
    TAcclinkBackgroundWorker::Plan plan;
    plan.DebugPosting = r.CommandLineParams.value(0) == QLatin1String("BACKGROUNDPOSTDEBUG");
    // Asked here, on the main attachment; once true it stays so for the
    // database, and the tick stays cheap.
    const QString database = IBDatabase->attachedName();
    if (m_patch59Database != database) {
        try {
            plan.AtLeastPatch59 = IsDatabaseAtLeastPatch59();
        } catch (const std::exception &e) {
            qWarning("Tarvane accounting link: %s", qPrintable(ExceptionText(e)));
            return;
        }
        if (plan.AtLeastPatch59)
            m_patch59Database = database;
    }
    AcclinkBackgroundWorker->plan = plan;
    m_accLinkWorking = true;
    AcclinkBackgroundWorker->start();
}

// --- the refresh after a data-trigger script

void TdmModule::refreshTriggerDataset(QTimer *timer, bool &request, const char *datasetName)
{
    timer->stop();
    request = false;
    QWidget *form = dataTrigger().Form;
    if (!form)
        return;
    auto *dataset = form->findChild<db::DataSet *>(QString::fromLatin1(datasetName));
    if (!dataset || !dataset->isActive())
        return;
    try {
        const db::Bookmark mark = dataset->bookmark();
        dataset->close();
        dataset->open();
        dataset->gotoBookmark(mark);
    } catch (const std::exception &e) {
        qWarning("Tarvane: %s", qPrintable(ExceptionText(e)));
    }
}

void TdmModule::RefreshHeaderTimer()
{
    refreshTriggerDataset(RefreshHeader, dataTrigger().RefreshActiveScreenHeader, "qryMasterEntry_");
}

void TdmModule::RefreshLineTimer()
{
    refreshTriggerDataset(RefreshLine, dataTrigger().RefreshActiveScreenLine, "qryDetailLines_");
}

} // namespace core
