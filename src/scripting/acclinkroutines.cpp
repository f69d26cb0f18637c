// The accounting link's shared routines: the readiness and batch checks of
// the posting run, the ledger script of a style, the failed batches and
// their button, and the check for a newer ledger script.
#include "scriptingservices.h"
#include "acclinkroutines.h"

#include "common/existencetests.h"
#include "core/coresettings.h"
#include "core/fieldlookups.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "invoicing/accounting_link/financialstatus.h"
#include "scripting/host/dmscripter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QAction>
#include <QDateTime>

namespace scripting {

namespace {

// The posting thread has no screen: these statements leave their errors
// to the caller.
const QString kLeaveErrorsToCaller = QStringLiteral("nodberror");

} // namespace

bool IsJournalPostingReady()
{
    db::Database &database = core::companyDatabase();
    db::Query q(&database, QStringLiteral("execute procedure JOURNAL_POSTINGREADY"), core::companyReadTransaction());
    q.description = kLeaveErrorsToCaller;
    q.execute();
    return q.value(QStringLiteral("POSTINGREADY")).toInt() == 1;
}

double RunJournalPostingCheck(int &BatchFileNo, int OldBatchNo, int PostNow)
{
    double postingId = 0;
    BatchFileNo = 0;
    db::Database &database = core::companyDatabase();
    // The batch numbers it hands out must be kept when the run goes on, so
    // the check commits at once.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query q(&database, QStringLiteral("execute procedure JOURNAL_POSTINGCHECK(:POSTNOW, :OLDBATCHNO)"), &t);
        q.description = kLeaveErrorsToCaller;
        q.setParam(QStringLiteral("POSTNOW"), PostNow);
        q.setParam(QStringLiteral("OLDBATCHNO"), OldBatchNo);
        q.execute();
        postingId = q.value(QStringLiteral("POSTINGID")).toDouble();
        BatchFileNo = q.value(QStringLiteral("BATCHFILENO")).toInt();
    });
    return postingId;
}

bool RecordJournalPostingError(int BatchFileNo, const QString &Text)
{
    db::Database &database = core::companyDatabase();
    const bool exists = common::CheckRowCountByKey(QStringLiteral("JOURNALPOSTING"), QStringLiteral("BATCHFILENO"),
                                                   BatchFileNo, QStringLiteral("Exists"));
    // clang-format off
    const QString sql = exists
        ? QStringLiteral("update JOURNALPOSTING set ERRORMESSAGE=:ERRORMESSAGE, POSTINGSTATUS=:POSTINGSTATUS\nwhere BATCHFILENO=:BATCHFILENO")
        : QStringLiteral("insert into JOURNALPOSTING (BATCHFILENO,ERRORMESSAGE,POSTINGSTATUS) values(:BATCHFILENO,:ERRORMESSAGE,:POSTINGSTATUS)");
    // clang-format on
    int rows = 0;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query q(&database, sql, &t);
        q.description = kLeaveErrorsToCaller;
        q.setParam(QStringLiteral("BATCHFILENO"), BatchFileNo);
        // A longer text is kept to what the log holds rather than lost.
        q.setParam(QStringLiteral("ERRORMESSAGE"), Text.left(kJournalPostingErrorLength));
        q.setParam(QStringLiteral("POSTINGSTATUS"), kPostingFinished);
        q.execute();
        rows = q.rowsAffected();
    });
    return rows > 0;
}

QByteArray GetLedgerScript(const QString &AccLinkOutputStyle)
{
    db::Database &database = core::companyDatabase();
    db::Query q(&database,
                QStringLiteral("select LEDGERSCRIPT from GENERALLEDGERSETTINGS\nwhere ACCLINKOUTPUTSTYLE=:ACCLINKOUTPUTSTYLE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ACCLINKOUTPUTSTYLE"), AccLinkOutputStyle);
    q.execute();
    if (!q.next())
        return QByteArray();
    const QVariant v = db::resolveBlob(q.value(0));
    q.close();
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

int GetFailedBatches(QString &List)
{
    return invoicing::GetFailedBatches(List);
}

void UpdateFailedBatchesButton()
{
    core::TfrmMain *main = core::frmMain();
    if (!main || !main->btnFailedBatches)
        return;
    main->btnFailedBatches->setVisible(false);
    if (core::run().DataScreensMode)
        return;
    QString list;
    const int failed = GetFailedBatches(list);
    if (failed > 0) {
        main->btnFailedBatches->setText(QString::number(failed) + QStringLiteral(" Failed GL Batches"));
        main->btnFailedBatches->setVisible(true);
    }
}

bool SetScriptValue(const QString &Name, const QVariant &Value)
{
    ScripterState &s = scripter();
    if (Name.compare(QStringLiteral("ACCOUNTINGLINKEXPORT"), Qt::CaseInsensitive) == 0)
        s.AccountingLinkExport = Value.toBool();
    else if (Name.compare(QStringLiteral("ACCOUNTINGLINKIMPORT"), Qt::CaseInsensitive) == 0)
        s.AccountingLinkImport = Value.toBool();
    else
        return false;
    return true;
}

bool IsDesktopAccountingLinkStyle(const QString &Style)
{
    return core::IsOfflineAccountingLinkStyle(Style);
}

bool IsAccountingScriptUpdateDue(const QDateTime &LastCheck, const QDateTime &Now, bool Weekly)
{
    if (!LastCheck.isValid() || LastCheck.date() <= QDate(1899, 12, 30))
        return true;
    if (Weekly)
        return Now.date() > LastCheck.addSecs(168 * 3600).date();
    return Now.date() > LastCheck.date();
}

void CheckAccountingScriptUpdate(bool Weekly)
{
    if (!core::coreSettings().GLPostingAllowed || IsDesktopAccountingLinkStyle(QString()))
        return;
    db::Database &database = core::companyDatabase();
    const QVariant last = db::selectValue(database, QStringLiteral("select ACCLASTAUTOUPDATE from SYSTEMMASTER"), {},
                                          core::companyReadTransaction());
    const QDateTime now = QDateTime::currentDateTime();
    if (!IsAccountingScriptUpdateDue(last.toDateTime(), now, Weekly))
        return;
    // Stored first: a check that fails waits for the next period instead
    // of trying again at every tick. Workstations starting together all
    // find the check due; the one whose stamp goes in runs it, and the
    // others, meeting its uncommitted update, leave it to it.
    if (!core::TrySetSystemMasterDate(QStringLiteral("ACCLASTAUTOUPDATE"), QDateTime(now.date(), QTime(0, 0))))
        return;
    const QString style = core::GetSystemMasterValue(QStringLiteral("ACCLINKOUTPUTSTYLE"), true);
    const QString version =
        core::GetFieldValueByKey(QStringLiteral("GENERALLEDGERSETTINGS"), QStringLiteral("SCRIPTVERSION"), style,
                                 QStringLiteral("ACCLINKOUTPUTSTYLE"));
    if (version.trimmed().isEmpty() || !core::IsInternetConnected())
        return;
    if (core::TdmModule *dm = core::dmModule())
        dm->UpdateAccountingScript(style, version, Weekly, true);
}

} // namespace scripting
