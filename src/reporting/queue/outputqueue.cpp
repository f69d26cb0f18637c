/*
 * Keeps the OUTPUTQUEUE table and works it off on the queue workstation. AddOutputQueueEntry
 * inserts requests; ProcessOutputQueue reads them all, claims each one, hands it to work, which
 * dispatches on the type text, and deletes and logs what was done. The handlers report through
 * exceptions and through QueueRunStatus on the shared data module, which checkStatus turns into an
 * exception. Attempt counts and failure messages are kept on the same module as "id=value" lines
 * between passes, so a failing request is tried again until the limit is reached and then logged
 * with its first failure.
 */
#include "reporting/queue/outputqueue.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/crypto/cipher.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/os/shell.h"
#include "platform/settings/settings.h"
#include "reporting/emailroutines.h"
#include "reporting/outputs/outputdefinitions.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/outpututilities.h"
#include "reporting/runner/reportrunner.h"
#include "reporting/servicesheets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <exception>
#include <stdexcept>
#include <vector>

namespace reporting {

bool AddOutputQueueEntry(const QString &OutputName, const QString &OutputType, const QString &SelectionCriteria,
                         const QString &EmailRecipients, const QString &EmailBCC, const QString &EmailHost,
                         const QString &EmailFrom, const QString &EmailSubject, const QString &EmailBody,
                         const QString &EmailAttachments, const QString &EmailCC, const QString &EmailUser,
                         const QString &EmailPass, int EmailPort, bool EmailUseSSL, const QString &AccLinkMode,
                         const QString &FileName, const QString &FileParams, const QString &SpecificParams,
                         bool ImapUseSaslAuth, const QString &ImapMailboxName, bool EmailUseTLS,
                         db::Transaction *InTransaction)
{
    // The password never reaches the table in the clear: the queue settings
    // hand theirs over enciphered already (it deciphers), a script may give
    // clear text.
    QString password = EmailPass;
    if (!password.isEmpty()) {
        // The deciphered text is thrown away; only whether the call succeeds matters. Success
        // means that the value is stored as it came, so a password handed on from the settings is
        // not enciphered twice.
        try {
            core::DecryptString(password, 0);
        } catch (const std::exception &) {
            password = core::EncryptString(password, 0);
        }
    }
    // Each key serves as column name and as parameter name, so a further column needs just one
    // more entry here. A port of 0 stands for "not given" and becomes 25.
    const QVariantMap values{
        {QStringLiteral("OUTPUTNAME"), OutputName},
        {QStringLiteral("OUTPUTTYPE"), OutputType},
        {QStringLiteral("SELECTIONCRITERIA"), SelectionCriteria},
        {QStringLiteral("EMAILRECIPIENTS"), EmailRecipients},
        {QStringLiteral("EMAILBCC"), EmailBCC},
        {QStringLiteral("EMAILHOST"), EmailHost},
        {QStringLiteral("EMAILFROM"), EmailFrom},
        {QStringLiteral("EMAILSUBJECT"), EmailSubject},
        {QStringLiteral("EMAILBODY"), EmailBody},
        {QStringLiteral("EMAILATTACHMENTS"), EmailAttachments},
        {QStringLiteral("EMAILCC"), EmailCC},
        {QStringLiteral("EMAILUSER"), EmailUser},
        {QStringLiteral("EMAILPASS"), password},
        {QStringLiteral("EMAILPORT"), EmailPort == 0 ? 25 : EmailPort},
        {QStringLiteral("EMAILUSESSL"), EmailUseSSL ? 1 : 0},
        {QStringLiteral("ACCLINKMODE"), AccLinkMode},
        {QStringLiteral("FILENAME"), FileName},
        {QStringLiteral("FILEPARAMS"), FileParams},
        {QStringLiteral("SPECIFICPARAMS"), SpecificParams},
        {QStringLiteral("IMAPUSESASLAUTH"), ImapUseSaslAuth ? 1 : 0},
        {QStringLiteral("IMAPMAILBOXNAME"), ImapMailboxName},
        {QStringLiteral("EMAILUSETLS"), EmailUseTLS ? 1 : 0},
    };
    QStringList columns, params;
    // Both lists are filled in the same pass, which keeps each column beside its own parameter.
    // The map is sorted by key, so the text begins "ACCLINKMODE,EMAILATTACHMENTS" against
    // ":ACCLINKMODE,:EMAILATTACHMENTS". Only names enter the statement; the values are bound.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params << QLatin1Char(':') + it.key();
    }
    db::Database &database = core::companyDatabase();
    const QString insert = QStringLiteral("insert into OUTPUTQUEUE (%1) values (%2)")
                               .arg(columns.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    // In the caller's transaction the request becomes visible to the queue only when the caller
    // commits, and it disappears with a rollback. Without one the insert is committed here. A
    // failure leaves as an exception in both cases, so the result is always true.
    if (InTransaction) {
        db::execSql(database, insert, values, InTransaction);
        return true;
    }
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, insert, values, &t); });
    return true;
}

QString QueuedEmailPassword(const QString &StoredPass)
{
    if (StoredPass.isEmpty())
        return QString();
    try {
        return core::DecryptString(StoredPass, 0);
    } catch (const core::CipherUnavailable &) {
        // An unusable cipher is no statement about the password, so the request fails and can be
        // tried again instead of logging in with the enciphered text.
        throw;
    } catch (const std::exception &) {
        // A text in the cipher's form that does not decipher must not be sent to a mail server as
        // a password, so the error goes on. Any other text was stored in the clear and is returned
        // as it is. The schedule screen differs here: it shows a blank to be typed anew, while the
        // queue has nobody to type one.
        if (crypto::isEnciphered(StoredPass))
            throw;
        return StoredPass;
    }
}

void DeleteOutputQueueEntry(qint64 Id)
{
    db::Database &database = core::companyDatabase();
    // Runs in a transaction of its own, so each deletion stands by itself. An Id that no longer
    // exists deletes nothing and raises no error.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from OUTPUTQUEUE where SYSUNIQUEID=:ID"),
                    {{QStringLiteral("ID"), Id}}, &t);
    });
}

void LogOutputQueueRun(const QString &OutputName, const QString &OutputType, const QString &StatusMessage,
                       qint64 QueuedId)
{
    db::Database &database = core::companyDatabase();
    try {
        // RDB$DATABASE is Firebird's table with exactly one row, so the select yields one line, or
        // none if this request has been logged already. A request thus has at most one log line,
        // and a second call for the same QueuedId changes nothing. The texts are cut to the given
        // lengths, so that a long failure message cannot make the log insert fail.
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into OUTPUTQUEUELOG (OUTPUTNAME, OUTPUTTYPE, STATUSMESSAGE, QUEUEDID) "
                                       "select :N, :T, :S, :Q from RDB$DATABASE "
                                       "where not exists (select 1 from OUTPUTQUEUELOG where QUEUEDID=:Q)"),
                        {{QStringLiteral("N"), OutputName.left(100)},
                         {QStringLiteral("T"), OutputType.left(30)},
                         {QStringLiteral("S"), StatusMessage.left(4000)},
                         {QStringLiteral("Q"), QueuedId}},
                        &t);
        });
    } catch (const db::DbError &e) {
        // Another attachment wrote the line between the test and the
        // insert: the request is logged, which is all that was asked.
        if (e.kind() != db::ErrorKind::Unique)
            throw;
    }
}

QString OutputQueueWorkerName()
{
    // The process number tells several instances on one computer apart, giving for example
    // "DESK4:5120". The cut to 80 characters takes the end of the text, where that number stands,
    // so it relies on the computer name being short.
    return (os::computerName() + QLatin1Char(':') + QString::number(QCoreApplication::applicationPid())).left(80);
}

bool ClaimOutputQueueEntry(qint64 Id)
{
    db::Database &database = core::companyDatabase();
    int changed = 0;
    try {
        // Test and claim are one update, so two instances cannot both find the row free. The row
        // is taken if it is unclaimed, if it already belongs to this process, which renews
        // CLAIMEDAT, or if its claim has passed the stale limit because its owner stopped. The
        // limit goes in negative, since dateadd then counts back from now.
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            changed = db::execSql(
                database,
                QStringLiteral("update OUTPUTQUEUE set CLAIMEDBY=:ME, CLAIMEDAT=current_timestamp "
                               "where SYSUNIQUEID=:ID and (CLAIMEDBY is null or CLAIMEDBY=:ME "
                               "or CLAIMEDAT < dateadd(:STALE minute to current_timestamp))"),
                {{QStringLiteral("ME"), OutputQueueWorkerName()},
                 {QStringLiteral("ID"), Id},
                 {QStringLiteral("STALE"), -kQueueClaimStaleMinutes}},
                &t);
        });
    } catch (const db::DbError &e) {
        // Another instance is claiming it this moment: its request.
        if (e.isConflict())
            return false;
        throw;
    }
    // One changed row means that the claim is ours. Zero means that another instance holds it, or
    // that the row has been deleted since the pass read it.
    return changed == 1;
}

QStringList QueueAllowedRunFolders()
{
    return AllowedFoldersOfSetting(QStringLiteral("Queue\\AllowedRunFolders"));
}

namespace {

// One OUTPUTQUEUE row as read at the start of a pass.
struct QueuedRequest {
    qint64 Id = 0;
    QString SysUserCreated, OutputName, OutputType, SelectionCriteria, SpecificParams;
    QString EmailRecipients, EmailCC, EmailBCC, EmailHost, EmailFrom, EmailSubject, EmailBody, EmailAttachments;
    QString EmailUser, EmailPass;
    int EmailPort = 25;
    bool EmailUseSSL = false, EmailUseTLS = false;
    QString AccLinkMode, FileName, FileParams, ImapMailboxName;
    bool ImapUseSaslAuth = false;
};

std::vector<QueuedRequest> readQueue()
{
    // Everything is copied into memory before any work starts, because the work may run for long
    // and itself changes the table. Requests come oldest first, with the identifier settling equal
    // creation times. Rows added later wait for the next pass.
    std::vector<QueuedRequest> rows;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select SYSUNIQUEID, SYSUSERCREATED, OUTPUTNAME, OUTPUTTYPE, SELECTIONCRITERIA, "
                               "SPECIFICPARAMS, EMAILRECIPIENTS, EMAILCC, EMAILBCC, EMAILHOST, EMAILFROM, "
                               "EMAILSUBJECT, EMAILBODY, EMAILATTACHMENTS, EMAILUSER, EMAILPASS, EMAILPORT, "
                               "EMAILUSESSL, EMAILUSETLS, ACCLINKMODE, FILENAME, FILEPARAMS, IMAPMAILBOXNAME, "
                               "IMAPUSESASLAUTH from OUTPUTQUEUE order by SYSDATECREATED, SYSUNIQUEID"),
                core::companyReadTransaction());
    q.execute();
    // Text columns may arrive as blobs that still have to be fetched, so every text goes through
    // the same step, whether or not its column is a blob.
    auto text = [&q](int column) { return db::resolveBlob(q.value(column)).toString(); };
    while (q.next()) {
        QueuedRequest r;
        // The numbers are positions in the select list above. A column put in the middle of that
        // list shifts all later ones, so new columns belong at its end.
        r.Id = q.value(0).toLongLong();
        r.SysUserCreated = text(1);
        r.OutputName = text(2);
        r.OutputType = text(3);
        r.SelectionCriteria = text(4);
        r.SpecificParams = text(5);
        r.EmailRecipients = text(6);
        r.EmailCC = text(7);
        r.EmailBCC = text(8);
        r.EmailHost = text(9);
        r.EmailFrom = text(10);
        r.EmailSubject = text(11);
        r.EmailBody = text(12);
        r.EmailAttachments = text(13);
        r.EmailUser = text(14);
        r.EmailPass = text(15);
        r.EmailPort = q.value(16).toInt();
        r.EmailUseSSL = q.value(17).toInt() == 1;
        r.EmailUseTLS = q.value(18).toInt() == 1;
        r.AccLinkMode = text(19);
        r.FileName = text(20);
        r.FileParams = text(21);
        r.ImapMailboxName = text(22);
        r.ImapUseSaslAuth = q.value(23).toInt() == 1;
        rows.push_back(std::move(r));
    }
    return rows;
}

// The failure of one piece of work, with the text it is logged with.
class QueueWorkFailed : public std::runtime_error {
public:
    explicit QueueWorkFailed(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// Looks a value up in lines of the form "name=value": in the list "17=2" the name "17" gives "2".
// The equals sign is part of the prefix, so "1" does not find "17=2". With several lines of one
// name the first wins, and a missing name gives the same blank as an empty value.
QString nameValue(const QStringList &list, const QString &name)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString &item : list)
        if (item.startsWith(prefix))
            return item.mid(prefix.size());
    return QString();
}

qsizetype indexOfName(const QStringList &list, const QString &name)
{
    const QString prefix = name + QLatin1Char('=');
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).startsWith(prefix))
            return i;
    return -1;
}

void removeName(QStringList &list, const QString &name)
{
    // Removes every line of the name, not just the first, because the failure messages gather one
    // line for each failed attempt.
    for (qsizetype i = indexOfName(list, name); i >= 0; i = indexOfName(list, name))
        list.removeAt(i);
}

// The status check: a piece of work that left a status other than "OK"
// failed with it.
void checkStatus(const core::TdmModule &dm)
{
    // Needed after the calls that report trouble only by setting the status and then return
    // normally. The status text becomes the message of the failure.
    if (dm.QueueRunStatus != QLatin1String("OK"))
        throw QueueWorkFailed(dm.QueueRunStatus);
}

// The password the request logs in with. One stored in the clear by an
// older program is used as it is this once and stored enciphered from now.
QString loginPassword(const QueuedRequest &r)
{
    // This call comes first because it settles the hard cases by throwing: a cipher that is not
    // available, or an enciphered value that cannot be read. If the test below then fails, the
    // stored text must be clear text.
    const QString clear = QueuedEmailPassword(r.EmailPass);
    bool enciphered = true;
    try {
        core::DecryptString(r.EmailPass, 0);
    } catch (const std::exception &) {
        enciphered = false;
    }
    // Only a password found in the clear is written back, and a blank one is left alone. The
    // update commits at once in its own transaction, so it holds even if the mail that follows
    // fails.
    if (!clear.isEmpty() && !enciphered) {
        db::Database &database = core::companyDatabase();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("update OUTPUTQUEUE set EMAILPASS=:P where SYSUNIQUEID=:ID"),
                        {{QStringLiteral("P"), core::EncryptString(clear, 0)}, {QStringLiteral("ID"), r.Id}}, &t);
        });
    }
    return clear;
}

// The report's criteria (its Company row first) and the request's lines
// made into the run's condition values and custom variables.
void criteriaValues(const QueuedRequest &r, QString &ConditionValues, QString &CustomVars)
{
    // Several levels may hold a definition under the same name; the ordering puts the Company one
    // first and takes another only if there is none. With no definition the criteria list is
    // empty, and the request's own lines are all that CriteriaLinesToValues gets.
    const QVariant stored = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 SELECTIONCRITERIA from OUTPUTMASTER where OUTPUTNAME=:N and OUTPUTTYPE=0 "
                       "order by case when OUTPUTLEVEL='Company' then 0 else 1 end"),
        {{QStringLiteral("N"), r.OutputName}}, core::companyReadTransaction());
    const QStringList criteria = core::ParseCommaText(db::resolveBlob(stored).toString());
    QStringList conditions, variables;
    CriteriaLinesToValues(criteria, r.SelectionCriteria, conditions, variables);
    ConditionValues = core::BuildCommaText(conditions);
    CustomVars = core::BuildCommaText(variables);
}

QString underscored(QString name)
{
    // The name comes in as a copy, so the caller's text stays unchanged: "Stock List" gives
    // "Stock_List".
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

bool outputExists(const QueuedRequest &r)
{
    return common::CheckRowCountByKey(QStringLiteral("OUTPUTMASTER"), QStringLiteral("OUTPUTNAME"), r.OutputName,
                                      QStringLiteral("Exists"));
}

core::OutputRunArgs reportRun(const QueuedRequest &r, int DeviceIndex)
{
    core::OutputRunArgs args = core::OutputByName(r.OutputName, 0);
    // Starts from the stored definition and overrides what an unattended run needs: one copy, no
    // preview, the default printer. The device index is what separates the two callers, 3 for the
    // mailed report and 2 for the printed one.
    args.DeviceIndex = DeviceIndex;
    criteriaValues(r, args.ConditionValues, args.CustomVars);
    args.SpecificFormConditions = r.SpecificParams;
    args.Preview = false;
    args.Copies = 1;
    args.PrinterName = QStringLiteral("Default");
    args.RunInDesktop = false;
    args.AllowPreviewChoice = true;
    return args;
}

// A run that produced nothing failed with what it said, or with this.
void checkRan(const core::OutputRunResult &result, const QueuedRequest &r)
{
    // Callers run checkStatus first, so a status set by the run is reported in preference to this
    // more general failure.
    if (result.ran())
        return;
    throw QueueWorkFailed(result.Failure.trimmed().isEmpty()
                              ? QStringLiteral("The report ") + r.OutputName + QStringLiteral(" was not produced")
                              : result.Failure);
}

// "Email Report": the report exported to a PDF file and mailed. Attachment
// is the file as soon as it is known (the caller removes it on failure).
bool emailReport(core::TdmModule &dm, const QueuedRequest &r, const QString &DefaultPdf, QString &Attachment)
{
    if (!outputExists(r))
        return false;
    // The file name, subject and body on the data module are read after the run, so they have to
    // be emptied before it. Otherwise the texts of an earlier request could end up in this mail.
    ClearQueueEmailTexts();
    core::OutputRunArgs args = reportRun(r, 3);
    // For this export the two address fields carry other things: a marker word and the path of the
    // PDF to write. The real recipients are used only in the send call below.
    args.EmailAddress = QStringLiteral("EXPORTREPORT");
    args.CCAddress = DefaultPdf;
    const core::OutputRunResult result = RunOutputByName(args);
    // A name set during the run wins over the default: "June Sales" gives "June_Sales.pdf" in the
    // program folder. The path is stored in the caller's variable before the checks, because these
    // may throw and ProcessOutputQueue then needs it to remove the file.
    Attachment = dm.QueueEmailFileName.isEmpty()
                     ? DefaultPdf
                     : core::run().AppPath + underscored(dm.QueueEmailFileName) + QStringLiteral(".pdf");
    checkStatus(dm);
    checkRan(result, r);
    // The sender leaves out a file that is not there: a mail without its
    // report is no success.
    if (!QFileInfo(Attachment).isFile())
        throw QueueWorkFailed(QStringLiteral("The report ") + r.OutputName + QStringLiteral(" was not produced"));
    // Subject and body set during the run replace those of the request, each on its own, so a
    // report may supply one and leave the other to the schedule.
    const QString subject = dm.QueueEmailSubject.isEmpty() ? r.EmailSubject : dm.QueueEmailSubject;
    const QString body = dm.QueueEmailBody.isEmpty() ? r.EmailBody : dm.QueueEmailBody;
    SendEmailViaSmtp(r.EmailHost, r.EmailFrom, r.EmailRecipients, subject, body, Attachment, r.EmailCC, r.EmailBCC,
                     r.EmailUser, loginPassword(r), r.EmailPort, r.EmailUseTLS || r.EmailUseSSL, QString(),
                     r.EmailUseTLS);
    checkStatus(dm);
    // Reached only after the mail has gone out without an error; on a failure the caller removes
    // the file instead.
    QFile::remove(Attachment);
    return true;
}

bool printReport(core::TdmModule &dm, const QueuedRequest &r)
{
    // False leaves the request queued without a failure message. It still counts as an attempt, so
    // a report that is never defined is given up in the end, and its log line then has a blank
    // message.
    if (!outputExists(r))
        return false;
    core::OutputRunArgs args = reportRun(r, 2);
    args.QueueUser = r.SysUserCreated;
    const core::OutputRunResult result = RunOutputByName(args);
    checkStatus(dm);
    checkRan(result, r);
    return true;
}

void runScript(core::TdmModule &dm, const QueuedRequest &r)
{
    // A stored script by its name only: never a file or a text from the row.
    if (!core::scriptHost().RunCustomScript(r.OutputName, false, false, false))
        throw QueueWorkFailed(QStringLiteral("The script ") + r.OutputName + QStringLiteral(" did not run"));
    checkStatus(dm);
}

void runAccountingLink(core::TdmModule &dm, const QueuedRequest &r)
{
    // An open routine nobody registered would open its placeholder window.
    if (!core::IsOpenRoutineRegistered(QStringLiteral("RunAccountingLink")))
        throw QueueWorkFailed(QStringLiteral("The accounting link is not available yet"));
    core::CallOpenRoutine(QStringLiteral("RunAccountingLink"), {true, r.AccLinkMode});
    checkStatus(dm);
}

// "Run": only a file inside a folder this machine allows, a program started
// with its parameters as arguments (no command interpreter), anything else
// opened by the desktop.
void runFile(core::TdmModule &dm, const QueuedRequest &r)
{
    const QString expanded = core::ExpandPath(r.FileName.trimmed());
    const QFileInfo info(expanded);
    // canonicalFilePath resolves links but returns a blank for a file that does not exist, so in
    // that case the absolute path is merely tidied. The messages show the expanded name as the
    // request gave it.
    const QString real = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    if (!PathInFolders(expanded, QueueAllowedRunFolders()))
        throw QueueWorkFailed(kQueueMayNotRun + expanded);
    if (info.exists() && !os::refusalReason(real).isEmpty()) {
        // splitCommand separates at spaces and respects double quotes, so the parameters -m "two
        // words" become two arguments. The program runs detached in its own folder: the result
        // says only whether it started, and neither its end nor its exit code is seen here.
        if (!QProcess::startDetached(real, QProcess::splitCommand(r.FileParams), QFileInfo(real).absolutePath()))
            throw QueueWorkFailed(QStringLiteral("The program could not be started: ") + expanded);
    } else {
        core::OpenFileWithShell(r.FileParams.trimmed().isEmpty() ? real : real + QLatin1Char(' ') + r.FileParams,
                                QStringLiteral("OPEN"), true, false);
    }
    checkStatus(dm);
}

// Where a mailbox read saves its attachments: the queue settings' folder
// (the program folder when blank), then the request's sub-folder.
QString receiveFolder(const QueuedRequest &r)
{
    QString folder = core::GetSQLFieldAsString(QStringLiteral("QUEUEMASTER"), QStringLiteral("DEFAULTRECPATH")).trimmed();
    if (folder.isEmpty())
        folder = core::run().AppPath;
    auto withSeparator = [](QString path) {
        if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('/');
        return path;
    };
    // The separator is added before the sub-folder is joined, and again after it, so the result
    // always ends in one: "D:/Mail" with the subject "Bills" gives "D:/Mail/Bills/". A receive
    // request has no subject of its own, so the EmailSubject column carries the sub-folder.
    folder = withSeparator(folder);
    if (!r.EmailSubject.trimmed().isEmpty())
        folder = withSeparator(folder + r.EmailSubject.trimmed());
    return folder;
}

// The work of the request's type; false when it was not done (an output
// that is not defined, a type the queue does not know): it stays queued.
bool work(core::TdmModule &dm, const QueuedRequest &r, const QString &DefaultPdf, QString &Attachment)
{
    const QString &type = r.OutputType;
    // The status is shared by all requests, so it must be reset before each one. Without this the
    // failure of one request would make the next look failed too.
    dm.QueueRunStatus = QStringLiteral("OK");
    if (type == QLatin1String("Email Report"))
        return emailReport(dm, r, DefaultPdf, Attachment);
    if (type == QLatin1String("Print Report"))
        return printReport(dm, r);
    if (type == QLatin1String("Email")) {
        SendEmailViaSmtp(r.EmailHost, r.EmailFrom, r.EmailRecipients, r.EmailSubject, r.EmailBody,
                         r.EmailAttachments, r.EmailCC, r.EmailBCC, r.EmailUser, loginPassword(r), r.EmailPort,
                         r.EmailUseTLS || r.EmailUseSSL, QString(), r.EmailUseTLS);
        checkStatus(dm);
    } else if (type == QLatin1String("Script")) {
        runScript(dm, r);
    } else if (type == QLatin1String("Accounting Link")) {
        runAccountingLink(dm, r);
    } else if (type == QLatin1String("Run")) {
        runFile(dm, r);
    } else if (type == QLatin1String("Receive Email POP3")) {
        dm.RetriveEmail(r.EmailHost, r.EmailUser, loginPassword(r), true, receiveFolder(r), r.EmailPort,
                        r.EmailUseSSL, true, r.EmailUseTLS);
    } else if (type == QLatin1String("Receive Email IMAP")) {
        dm.RetriveIMAPEmail(r.EmailHost, r.EmailUser, loginPassword(r), r.ImapMailboxName, true, receiveFolder(r),
                            r.EmailPort, r.ImapUseSaslAuth, r.EmailUseSSL, true, r.EmailUseTLS);
    } else if (type == QLatin1String("Datasheet")) {
        CreateServiceSheetDatasheets();
    } else {
        // An unknown type is no exception: nothing is recorded as a failure, and the request stays
        // in the table until its attempts are used up.
        return false;
    }
    return true;
}

void deleteFinished(const QList<qint64> &Finished)
{
    for (const qint64 id : Finished)
        DeleteOutputQueueEntry(id);
}

} // namespace

void ProcessOutputQueue()
{
    core::TdmModule *dm = core::dmModule();
    // Only the queue service works the table off. The busy flag turns away a call that arrives
    // while a pass is still running, for instance from a timer while the work processes events.
    if (!dm || !core::run().QueueServiceMode || dm->QueueBusy)
        return;
    dm->QueueBusy = true;
    // Clears the flag on every way out, including exceptions. A flag left standing would make all
    // later passes return at once.
    struct BusyGuard {
        core::TdmModule *dm;
        ~BusyGuard() { dm->QueueBusy = false; }
    } busy{dm};
    // Nobody is at the queue workstation: a message the work asks for is
    // that work's failure, never a box that waits for ever.
    core::MessagesAsErrorsScope noBoxes;

    const std::vector<QueuedRequest> rows = readQueue();
    // Finished requests are gathered here and deleted after the loop, or before an exception
    // leaves it.
    QList<qint64> finished;
    try {
        for (const QueuedRequest &r : rows) {
            if (!ClaimOutputQueueEntry(r.Id))
                continue;
            const QString id = QString::number(r.Id);
            // Counts the earlier attempts: the first pass stores "id=0", each later one adds 1.
            // With a limit of 3 the work runs at counts 0, 1 and 2, and the fourth pass finds 3
            // and gives up without running it. Rows claimed by another instance were skipped
            // before this and do not count.
            const qsizetype at = indexOfName(dm->QueueAttemptCounts, id);
            int count = 0;
            if (at < 0) {
                dm->QueueAttemptCounts << id + QStringLiteral("=0");
            } else {
                count = nameValue(dm->QueueAttemptCounts, id).toInt() + 1;
                dm->QueueAttemptCounts[at] = id + QLatin1Char('=') + QString::number(count);
            }
            if (count == dm->QueueAttemptLimit) {
                removeName(dm->QueueAttemptCounts, id);
                DeleteOutputQueueEntry(r.Id);
                // Each failure was appended, so the first line found is the earliest one, and that
                // is what goes into the log. The message has to be read before the lines are
                // removed.
                const qsizetype first = indexOfName(dm->QueueFailureMessages, id);
                const QString message = first < 0 ? QString() : nameValue(dm->QueueFailureMessages, id);
                removeName(dm->QueueFailureMessages, id);
                LogOutputQueueRun(r.OutputName, r.OutputType, message, r.Id);
                // Giving a request up ends the pass; the rows after it have not been claimed yet
                // and are taken up by the next call.
                break;
            }
            const QString defaultPdf = core::run().AppPath + underscored(r.OutputName) + QStringLiteral(".pdf");
            QString attachment;
            try {
                if (work(*dm, r, defaultPdf, attachment)) {
                    // Noted as finished before the log line is written. If the logging fails, the
                    // request is still deleted at the end, so a mail already sent does not go out
                    // again.
                    finished << r.Id;
                    removeName(dm->QueueAttemptCounts, id);
                    removeName(dm->QueueFailureMessages, id);
                    LogOutputQueueRun(r.OutputName, r.OutputType, dm->QueueRunStatus, r.Id);
                }
            } catch (const std::exception &e) {
                // A status the work left (the criteria it lacked) says more
                // than the abort that ended it.
                const QString message = dm->QueueRunStatus != QLatin1String("OK") && !dm->QueueRunStatus.isEmpty()
                                            ? dm->QueueRunStatus
                                            : core::ExceptionText(e);
                dm->QueueFailureMessages << id + QLatin1Char('=') + message;
                // The service's own log says so at once; the queue log only
                // when the request is given up.
                qWarning("Tarvane queue: request %s (%s) failed: %s", qPrintable(id), qPrintable(r.OutputType),
                         qPrintable(message));
                if (!attachment.isEmpty())
                    QFile::remove(attachment);
            }
        }
    } catch (...) {
        // An error outside the work itself, such as a claim failing for another reason than a
        // conflict, ends the pass. The requests already done are deleted before it goes on, since
        // they would otherwise run a second time.
        deleteFinished(finished);
        throw;
    }
    deleteFinished(finished);
}

} // namespace reporting
