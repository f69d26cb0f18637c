#pragma once
// TdmModule: the main data module, one object for the whole run. It owns the
// company database connection with its read and write transactions, the
// event listener, the memory tables of the program's local files, the
// HTTP server of the web-service mode, the timers of the run and the working
// lists that the screens share.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

class QDateTime;
class QMenu;
class QAction;
class QWidget;

namespace ui {
class TActionList;
class TSpellChecker;
}

namespace db {
class Database;
class Transaction;
class DataSet;
class EventAlerter;
class MemTable;
}

namespace core {

class EditRepository;
class TdmModule;
class TfrmMinorUpdate;
class TWebServices;

// The accounting link's background posting: the one run of the program
// that works off the main thread. It runs TdmModule::AcclinkBackgroundWorkerWork
// on a thread of its own, with an attachment of its own to the company
// database (never the main data module's); its end is handed to the main
// thread (AcclinkBackgroundWorkerWorkComplete).
class TAcclinkBackgroundWorker : public QThread {
public:
    explicit TAcclinkBackgroundWorker(TdmModule *module);
    // What the main thread knew when it started the run.
    struct Plan {
        bool AtLeastPatch59 = true;
        bool DebugPosting = false; // "BACKGROUNDPOSTDEBUG" as the first parameter
    };
    Plan plan;

protected:
    void run() override;

private:
    TdmModule *m_module;
};

// The text a user is shown for an error: the server's message of a
// database error, the text of a usage or message error, else what().
QString ExceptionText(const std::exception &e);

class TdmModule : public QObject {
    Q_OBJECT
public:
    // Builds the components; DataModuleCreate does the work of creation.
    explicit TdmModule(QObject *parent = nullptr);
    // Runs DataModuleDestroy.
    ~TdmModule() override;

    // Creates the module for the run (the global dmModule) and runs its
    // creation steps.
    static TdmModule *create();

    void DataModuleCreate();
    void DataModuleDestroy();

    // Chooses and opens the company database; true when connected.
    bool ConnectToDatabase();
    // The module's steps after a successful connection.
    void AfterConnection();
    void SetScriptPreferences(bool IncludeHttps);
    // The SingleUser switch of "compdef.dat", creating its row when missing.
    bool SingleWorkStation();
    // The start-up company's connection string from "multico.dat" (loaded
    // into tblCompany); empty when it is not listed. Defined with the
    // company choice.
    QString StartUpCompany(const QString &companyID);
    void LoadCompanySettings(bool NoEvents);
    // Before the company settings row is posted: the multi-value search
    // operator in force ("AND" when blank) is written back, and a row
    // without a default site, or set to another accounting solution without
    // its process script, is refused (RecordRefused) and nothing is posted.
    void SetupInformationBeforePost(db::DataSet &DataSet);
    bool IsFirebirdClientOlderThanServer();
    // The rule itself: server "major.minor" against the client library's
    // version text ("Firebird 3.0" and the like).
    static bool ClientOlderThanServer(const QString &serverVersion, const QString &clientLibraryVersion);
    // major * 100 + minor * 10 + release below 153.
    static bool ServerTooOld(int major, int minor, int release);

    // --- the accounting link's background posting (core/acclinkposting.cpp)
    // The posting run, on the worker's thread.
    void AcclinkBackgroundWorkerWork(TAcclinkBackgroundWorker *Worker);
    // Main thread, after every run: clears the posting state and, while
    // acAccountingLink is enabled, refreshes the failed-batches button.
    void AcclinkBackgroundWorkerWorkComplete();
    // Whether a posting run is on its way (started and not yet completed).
    bool AccLinkWorking() const { return m_accLinkWorking; }

    // --- downloads from the maker's update site (core/updatedownloads.cpp)
    // Installs a newer ledger script, and the package's companion scripts,
    // for an online accounting-link style; true when the package's index
    // was fetched and not empty, false for a style outside the packages.
    bool UpdateAccountingScript(const QString &AccLinkStyle, const QString &CurrentVersion, bool Silent,
                                bool NoLatestMessage);

    void ShowMinorUpdateMessage(const QString &caption);
    void HideMinorUpdateMessage();
    void FormClose() {}
    // The value of a field that a script asks of the open job calendar
    // (its GetValueForScript) or of the assignment board's header (its
    // GetHeaderValueForScript); empty while that screen is not open.
    QString FGetValueForScript(const QString &FieldName) const;
    QString FGetHeaderValueForScript(const QString &FieldName) const;
    // The touch-panel pop-up's "Item" entry.
    void Item1Click();
    // The application-wide keyboard hook (the user's Ctrl shortcuts, F1
    // help, the F4 stamp in memos, the screens' order of use), installed once
    // by the module's creation; it goes with the module.
    void InstallApplicationMessageHook();

    // Runs one step of the start-up that reads the database. A connection
    // lost in it and got back through Retry (the start-up waits for it)
    // runs the step again, a few times at most; any other error, or one
    // after an Abort, goes on to the caller.
    void RetryingAfterReconnect(const std::function<void()> &step);

    // Registers the database events of this run with the server.
    void RegisterDatabaseEvents();
    // Handles one database event (on the main thread, one at a time).
    void DBEventsEventAlert(const QString &EventName, int EventCount);
    // Refreshes the job calendar (or only marks it as needing a refresh)
    // and the assignment board, when they are open.
    void JobCalRefresh(bool RequiredOnly);
    void AssignmentBoardRefresh();

    // Starts the blinking of the main window's company (user) caption.
    void StartChangeCompanyWarning();
    void StartChangeUserWarning();

    // Suspend the whole action list (no action executes) during long work,
    // and return it to normal.
    void DisableActions();
    void EnableActions();

    // The file of a local memory table in the program folder.
    static QString compDefaultsFile();

    // --- e-mail and FTP (core/mailtransfers.cpp)

    // Sends one message over SMTP; true once handed over, every failure
    // raised with the transport's message.
    bool SendEmailMessage(const QString &Host, const QString &From, const QString &Recipients,
                          const QString &Subject, const QString &Body, const QString &Attachments,
                          const QString &CC, const QString &BCC, const QString &User, const QString &Password,
                          int Port, bool SSL, const QString &ContentType, bool UseTLS);
    // One EMAILLOG row in a transaction of its own; nothing for a blank
    // sender (false then).
    bool LogReceivedEmail(const QString &EmailId, const QString &Attachments, const QString &FromAddress,
                          const QString &ToAddress, const QString &Subject, const QString &Body,
                          const QString &HtmlBody, const QString &ToAddresses, const QString &CcAddresses,
                          const QString &BccAddresses, const QDateTime &Timestamp);
    // Path when free, else name_1.ext, name_2.ext … in the same folder.
    static QString UniqueAttachmentFileName(const QString &Path);
    // Reads a POP3 mailbox into tblEmailMessage (memory mode) or EMAILLOG
    // (log mode); the number of messages on the server.
    int RetriveEmail(const QString &Host, const QString &User, const QString &Password, bool DeleteMessages,
                     const QString &AttachPath, int Port, bool SSL, bool LogMode, bool UseTLS);
    // The same over IMAP for one mailbox; 0 when it cannot be selected.
    int RetriveIMAPEmail(const QString &Host, const QString &User, const QString &Password,
                         const QString &MailBoxName, bool DeleteMessages, const QString &AttachPath, int Port,
                         bool RequiresAuthentication, bool SSL, bool LogMode, bool UseTLS);
    // FTP, a connection per call; true, or an error with the client's message.
    bool SendFTP(const QString &Host, const QString &User, const QString &Password, const QString &SourceFileName,
                 const QString &DestFileName, bool PassiveMode, int Port);
    bool ReceiveFTP(const QString &Host, const QString &User, const QString &Password,
                    const QString &SourceFileName, const QString &DestFileName, bool CanOverwrite, bool PassiveMode,
                    int Port);
    // The bare file names, each ended by a line break.
    QString ListFTP(const QString &Host, const QString &User, const QString &Password, const QString &RemoteFolder,
                    bool PassiveMode, int Port);
    bool DeleteFTP(const QString &Host, const QString &User, const QString &Password, const QString &FileName,
                   bool PassiveMode, int Port);

    // --- components
    db::Database *IBDatabase = nullptr;
    // The connection that fills a new company database (CreateCompanyDatabase),
    // open only during that call and used for nothing else.
    db::Database *DBBaseData = nullptr;
    db::Transaction *ReadTransaction = nullptr;
    db::Transaction *WriteTransaction = nullptr;
    db::EventAlerter *DBEvents = nullptr;
    db::MemTable *tblCompDefaults_ = nullptr; // "compdef.dat"
    db::MemTable *tblCompany = nullptr;       // "multico.dat"
    db::MemTable *SetupInformation = nullptr; // the SYSTEMMASTER row
    // The messages of the last memory-mode mailbox read that found mail.
    db::MemTable *tblEmailMessage = nullptr;
    QTimer *ServiceTimer = nullptr;
    QTimer *ChangeCompanyWarn = nullptr;
    QTimer *ChangeUserWarn = nullptr;
    QTimer *ReportTimer = nullptr;
    QTimer *AccLinkTimer = nullptr;
    // 200 ms, started after a data-trigger script asked for the active
    // screen's header (lines) to be read again.
    QTimer *RefreshHeader = nullptr;
    QTimer *RefreshLine = nullptr;
    TAcclinkBackgroundWorker *AcclinkBackgroundWorker = nullptr;
    QMenu *mnuTouchPanel = nullptr;
    std::unique_ptr<TWebServices> WebServices;
    // The editors screens bind to by name (core/editrepository.h).
    std::unique_ptr<EditRepository> Repository;
    // The memo editors' spell checker ("sc_en.dic", "sc_en.aff" and the
    // user's "sc_en_usr.dic" of the program folder, with the replacement
    // list "sc_en_autocorrect.txt"): checking as you type follows the
    // SPELLCHECKING option, replacing words DISABLEAUTOCORRECT, and neither
    // applies on the query builder or the designer. Null in unattended runs.
    ui::TSpellChecker *SpellChecker = nullptr;
    // Creates the checker (once) and reads its files from the program
    // folder on a worker thread.
    void StartSpellChecker();
    // Every command of the desktop ("MainActions").
    ui::TActionList *MainActions = nullptr;

    // --- public lists
    QStringList WarningList;
    // Data-trigger scripts: "screen;table;kind=script".
    QStringList ScreenDataScripts;
    QStringList ShorcutList;
    QStringList NewUserTablesList;
    // The four lists of the common-text pop-up and the shortcut screens.
    QStringList CommonTextLists[4];

    // --- state of the output queue (queue mode), kept for the whole run
    // Request id = the passes that met it again after its first attempt.
    QStringList QueueAttemptCounts;
    // Request id = the message of one failed attempt, in their order.
    QStringList QueueFailureMessages;
    int QueueAttemptLimit = 0;
    // "OK" before each piece of work; what went wrong with it otherwise.
    QString QueueRunStatus;
    // What a report run's e-mail templates gave (empty when nothing).
    QString QueueEmailSubject;
    QString QueueEmailBody;
    QString QueueEmailFileName;
    // A pass is running (its mail and report work lets the timer in).
    bool QueueBusy = false;
    struct IntervalScheduleTimer {
        QString scheduleId; // SYSUNIQUEID as text
        QTimer *timer = nullptr;
    };
    // One per interval schedule; a timer's tag (property "tag") is its index.
    QList<IntervalScheduleTimer> IntervalScheduleTimers;

    // The text of the last database error met by the module.
    QString LastDatabaseError;
    // Whether the last run of AfterConnection altered the SCRIPT_STYLE domain.
    bool ScriptStylePatched = false;

    // Counters and phases of the caption warnings.
    int ChangeCompanyWarnCount = 0;
    int ChangeCompanyWarnPhase = 0;
    int ChangeUserWarnCount = 0;
    int ChangeUserWarnPhase = 0;

public slots:
    void ServiceTimerTimer();
    void ChangeCompanyWarnTimer();
    void ChangeUserWarnTimer();
    void ReportTimerTimer();
    void AccLinkTimerTimer();
    void OutputScheduleOnTimer();
    void RefreshHeaderTimer();
    void RefreshLineTimer();

private slots:
    void IBDatabaseAfterConnect();
    void IBDatabaseAfterDisconnect();
    void IBDatabaseLostConnect();

private:
    void AfterConnectSequence();
    void loadCompDefaults();
    void blinkCaption(const char *captionName, QTimer *timer, int &count, int &phase);

    void dispatchDatabaseEvent(const QString &EventName);

    bool m_destroyed = false;
    bool m_eventsConnected = false;
    bool m_inEvent = false;
    QStringList m_pendingEvents;
    bool m_inConnect = false;
    // Connections got back after a loss in this run.
    int m_reconnections = 0;
    // Waits, showing "Reconnecting", until the connection is back or the
    // run is told to stop; true when it is back.
    bool WaitForReconnection();
    std::exception_ptr m_afterConnectError;
    TfrmMinorUpdate *m_minorUpdate = nullptr;
    bool m_accLinkWorking = false;
    // IsDatabaseAtLeastPatch59 of the database of that name, once true
    // (a database never goes back below it).
    QString m_patch59Database;
    void refreshTriggerDataset(QTimer *timer, bool &request, const char *datasetName);
    QObject *m_messageHook = nullptr;
};

// The main data module of the run (null before it is created).
TdmModule *dmModule();
void setDmModule(TdmModule *module);

} // namespace core
