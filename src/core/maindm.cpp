#include "maindm.h"
#include "platform/ui/spellchecker.h"

#include "core/commonhost.h"
#include "core/moduleservices.h"
#include "platform/ui/dbgrid.h"
#include "core/coresettings.h"
#include "core/settingsreaders.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "core/announcements.h"
#include "core/companychoice.h"
#include "core/dberrorhandler.h"
#include "core/dbversion.h"
#include "core/frmmain.h"
#include "core/actioncatalogue.h"
#include "core/frmminorupdate.h"
#include "core/login.h"
#include "core/moduleservices.h"
#include "core/runstate.h"
#include "core/sessions.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/ui/actions.h"
#include "platform/db/dataset.h"
#include "platform/db/events.h"
#include "platform/db/query.h"
#include "platform/settings/settings.h"
#include "core/scripthost.h"
#include "core/outputhost.h"
#include "core/dbroutines.h"
#include "core/editrepository.h"
#include "core/webservices.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>

namespace core {

namespace {

TdmModule *g_dmModule = nullptr;

// The web service's parameters beside its port: "LISTEN=<address>" (every
// address of the machine when absent) and "MAXBODYMB=<megabytes>", the
// largest request body it reads (8 when absent).
void applyWebServiceParameters(TWebServices &service, const QStringList &parameters)
{
    for (const QString &p : parameters) {
        const QString value = p.section(QLatin1Char('='), 1).trimmed();
        if (p.startsWith(QLatin1String("LISTEN="), Qt::CaseInsensitive) && !value.isEmpty()) {
            service.setListenAddress(value);
        } else if (p.startsWith(QLatin1String("MAXBODYMB="), Qt::CaseInsensitive)) {
            bool ok = false;
            const qint64 megabytes = value.toLongLong(&ok);
            if (!ok || megabytes <= 0 || megabytes > 1024 * 1024)
                throw std::runtime_error(
                    QStringLiteral("MAXBODYMB= needs a number of megabytes above 0, not \"%1\"").arg(value).toStdString());
            service.setMaxRequestBody(megabytes * 1024 * 1024);
        }
    }
}

// The script styles once edit views exist, in the order the drop-downs show.
const char *const kScriptStyles[] = {"Standard", "Related", "Screen Data", "Order", "Accounting Link",
                                     "Custom Data Screen", "API", "Edit View"};

// The new rule of the SCRIPT_STYLE domain: the styles above, followed by any
// style the database already allows beyond them, so that adding "Edit View"
// never takes away a style that stored scripts may use.
QString scriptStyleCheck(const QStringList &current)
{
    QStringList styles;
    for (const char *s : kScriptStyles)
        styles << QString::fromLatin1(s);
    for (const QString &c : current)
        if (!c.isEmpty() && !styles.contains(c))
            styles << c;
    QStringList quoted;
    for (QString s : styles)
        quoted << QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    return QStringLiteral("ALTER DOMAIN SCRIPT_STYLE ADD CHECK (value in (") + quoted.join(QLatin1Char(','))
           + QStringLiteral("))");
}


// The platform's text-to-integer conversion, with its error text.
int strToInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

void setCaptionRed(QLabel *label, bool red)
{
    label->setProperty("warnRed", red);
    label->setStyleSheet(red ? QStringLiteral("color: red;") : QString());
}

} // namespace

QString ExceptionText(const std::exception &e)
{
    if (auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    if (auto *u = dynamic_cast<const db::UsageError *>(&e))
        return u->message();
    if (auto *m = dynamic_cast<const core::MessageDialogError *>(&e))
        return m->text();
    return QString::fromUtf8(e.what());
}

TdmModule *dmModule()
{
    return g_dmModule;
}

void setDmModule(TdmModule *module)
{
    g_dmModule = module;
}

TdmModule::TdmModule(QObject *parent) : QObject(parent)
{
    Repository = std::make_unique<EditRepository>();
    setObjectName(QStringLiteral("dmModule"));
    // Every grid of the program shares the module's grid pop-up: a right
    // click on cells, empty space or the row indicator opens it over the
    // view clicked.
    ui::setGridContextMenuHook([](QObject *view, const QPoint &at) {
        TGoToMenus &menus = goToMenus();
        menus.PopupComponent = view;
        menus.mnuGridOptions->popup(at);
    });

    MainActions = new ui::TActionList(this, QStringLiteral("MainActions"));
    FillMainActions(*MainActions);

    IBDatabase = new db::Database(this);
    IBDatabase->setObjectName(QStringLiteral("IBDatabase"));
    DBBaseData = new db::Database(this);
    DBBaseData->setObjectName(QStringLiteral("DBBaseData"));

    db::TransactionParams readParams;
    readParams.isolation = db::Isolation::ReadCommittedRecordVersion;
    readParams.readOnly = true;
    readParams.wait = false;
    ReadTransaction = new db::Transaction(IBDatabase, readParams, this);
    ReadTransaction->setObjectName(QStringLiteral("ReadTransaction"));
    ReadTransaction->setTimeout(0, db::TimeoutAction::CommitRetaining);

    db::TransactionParams writeParams;
    writeParams.isolation = db::Isolation::ReadCommittedRecordVersion;
    writeParams.readOnly = false;
    writeParams.wait = false;
    WriteTransaction = new db::Transaction(IBDatabase, writeParams, this);
    WriteTransaction->setObjectName(QStringLiteral("WriteTransaction"));
    // No clock ends the write transaction: a time-out that rolled back
    // would drop posted work unseen. Posts commit at once, and a unit of
    // work commits when its routine is done.
    WriteTransaction->setTimeout(0, db::TimeoutAction::None);

    IBDatabase->setDefaultTransaction(ReadTransaction);
    IBDatabase->setDefaultUpdateTransaction(WriteTransaction);
    IBDatabase->beforeConnect = [](QString &name) { name = LocalizeDatabasePath(name); };
    // Every error of the company database passes the one handler; every
    // write of the screens runs the data triggers first.
    IBDatabase->errorHandler = ErrorHandlerFIBErrorEvent;
    WriteTransaction->beforeExecute = WriteTransactionBeforeSQLExecute;
    connect(IBDatabase, &db::Database::afterConnect, this, &TdmModule::IBDatabaseAfterConnect);
    connect(IBDatabase, &db::Database::afterDisconnect, this, &TdmModule::IBDatabaseAfterDisconnect);
    connect(IBDatabase, &db::Database::connectionLost, this, &TdmModule::IBDatabaseLostConnect);
    connect(IBDatabase, &db::Database::reconnected, this, [this] { ++m_reconnections; });

    DBEvents = new db::EventAlerter(IBDatabase, this);
    DBEvents->setObjectName(QStringLiteral("DBEvents"));

    tblCompDefaults_ = new db::MemTable(this);
    tblCompDefaults_->setObjectName(QStringLiteral("tblCompDefaults_"));
    // Every post is saved to the file at once.
    tblCompDefaults_->afterPost = [](db::DataSet &ds) {
        static_cast<db::MemTable &>(ds).saveToFile(compDefaultsFile());
    };

    tblCompany = new db::MemTable(this);
    tblCompany->setObjectName(QStringLiteral("tblCompany"));
    tblCompany->addField(QStringLiteral("CompanyName"), db::FieldType::VarChar, 50);
    tblCompany->addField(QStringLiteral("CompanyColour"), db::FieldType::Integer);
    tblCompany->addField(QStringLiteral("ComputerName"), db::FieldType::VarChar, 50);
    tblCompany->addField(QStringLiteral("DatabasePath"), db::FieldType::VarChar, 255);
    tblCompany->setSortFields({QStringLiteral("CompanyName")});

    SetupInformation = new db::MemTable(this);
    SetupInformation->setObjectName(QStringLiteral("SetupInformation"));
    SetupInformation->beforePost = [this](db::DataSet &ds) { SetupInformationBeforePost(ds); };

    tblEmailMessage = new db::MemTable(this);
    tblEmailMessage->setObjectName(QStringLiteral("tblEmailMessage"));
    tblEmailMessage->addField(QStringLiteral("EmailFromName"), db::FieldType::VarChar, 255);
    tblEmailMessage->addField(QStringLiteral("EmailFromAddress"), db::FieldType::VarChar, 255);
    tblEmailMessage->addField(QStringLiteral("EmailSubject"), db::FieldType::VarChar, 500);
    tblEmailMessage->addField(QStringLiteral("EmailBody"), db::FieldType::BlobText);
    tblEmailMessage->addField(QStringLiteral("EmailBodyHTML"), db::FieldType::BlobText);
    tblEmailMessage->addField(QStringLiteral("Attachments"), db::FieldType::BlobText);
    tblEmailMessage->addField(QStringLiteral("MsgIndex"), db::FieldType::Integer);
    tblEmailMessage->addField(QStringLiteral("EmailHeader"), db::FieldType::BlobText);

    auto timer = [this](const char *name, int interval) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    ServiceTimer = timer("ServiceTimer", 5000);
    ChangeCompanyWarn = timer("ChangeCompanyWarn", 500);
    ChangeUserWarn = timer("ChangeUserWarn", 500);
    ReportTimer = timer("ReportTimer", 5000);
    AccLinkTimer = timer("AccLinkTimer", 300000);
    connect(ServiceTimer, &QTimer::timeout, this, &TdmModule::ServiceTimerTimer);
    connect(ChangeCompanyWarn, &QTimer::timeout, this, &TdmModule::ChangeCompanyWarnTimer);
    connect(ChangeUserWarn, &QTimer::timeout, this, &TdmModule::ChangeUserWarnTimer);
    connect(ReportTimer, &QTimer::timeout, this, &TdmModule::ReportTimerTimer);
    connect(AccLinkTimer, &QTimer::timeout, this, &TdmModule::AccLinkTimerTimer);
    RefreshHeader = timer("RefreshHeader", 200);
    RefreshLine = timer("RefreshLine", 200);
    connect(RefreshHeader, &QTimer::timeout, this, &TdmModule::RefreshHeaderTimer);
    connect(RefreshLine, &QTimer::timeout, this, &TdmModule::RefreshLineTimer);
    AcclinkBackgroundWorker = new TAcclinkBackgroundWorker(this);
    // Queued: the completion runs on the main thread.
    connect(AcclinkBackgroundWorker, &QThread::finished, this, &TdmModule::AcclinkBackgroundWorkerWorkComplete,
            Qt::QueuedConnection);

    mnuTouchPanel = new QMenu;
    mnuTouchPanel->setObjectName(QStringLiteral("mnuTouchPanel"));
    QMenu *insert = mnuTouchPanel->addMenu(QStringLiteral("Insert"));
    insert->setObjectName(QStringLiteral("Insert1"));
    QAction *item = insert->addAction(QStringLiteral("Item"));
    item->setObjectName(QStringLiteral("Item1"));
    connect(item, &QAction::triggered, this, &TdmModule::Item1Click);
    insert->addAction(QStringLiteral("Descriptor"))->setObjectName(QStringLiteral("Descriptor1"));

    WebServices = createWebServices();
}

TdmModule::~TdmModule()
{
    ui::setGridContextMenuHook({});
    DataModuleDestroy();
    delete m_minorUpdate;
    delete mnuTouchPanel;
    if (g_dmModule == this)
        g_dmModule = nullptr;
}

TdmModule *TdmModule::create()
{
    auto *module = new TdmModule;
    setDmModule(module);
    module->DataModuleCreate();
    return module;
}

QString TdmModule::compDefaultsFile()
{
    QString folder = run().AppPath;
    if (folder.isEmpty())
        folder = ExecutableDirectory();
    return folder + QStringLiteral("compdef.dat");
}

void TdmModule::DataModuleCreate()
{
    RunState &r = run();
    r.RunFormatSettings = FormatSettings::capture();
    // Every grid shows dates and times as the company's screens do, also
    // where a screen set no format of its own.
    ui::setDateTimeDisplayFormats(r.RunFormatSettings.shortDateFormat,
                                  r.RunFormatSettings.locale.timeFormat(QLocale::ShortFormat));
    if (TerminationRequested())
        return;

    r.StartingUp = true;
    InstallApplicationMessageHook();
    for (QStringList &l : CommonTextLists)
        l.clear();
    WarningList.clear();
    ScreenDataScripts.clear();
    NewUserTablesList.clear();
    r.OpenScreenNames.clear();
    r.SpareList.clear();
    r.CompanyID = QStringLiteral("Default");
    r.CompanyColour = -1;

    // An error here is an error of the module's creation: it is shown, the
    // remaining steps are skipped, and the run goes on.
    try {
        if (!ConnectToDatabase() || TerminationRequested())
            return;
        StartSpellChecker();
        RetryingAfterReconnect([this] { AfterConnection(); });
        if (TerminationRequested())
            return;
        if (r.WebServiceMode) {
            if (!r.WebServicePort.trimmed().isEmpty())
                WebServices->setDefaultPort(strToInt(r.WebServicePort));
            applyWebServiceParameters(*WebServices, r.CommandLineParams);
            RetryingAfterReconnect([this] { SetScriptPreferences(true); });
            // A run told to stop meanwhile starts no service only to end it.
            if (TerminationRequested())
                return;
            // A service that cannot listen as set up (a port taken, a
            // certificate or key that cannot be read) ends the run: it never
            // falls back to serving less than it was told to.
            try {
                WebServices->setActive(true);
            } catch (const std::exception &) {
                RequestTerminate();
                throw;
            }
        }
        if (r.QueueServiceMode) {
            QueueAttemptLimit = 5;
            QueueAttemptCounts.clear();
            QueueFailureMessages.clear();
            RetryingAfterReconnect([] { outputHost().CreateIntervalScheduleTimers(); });
            ReportTimer->start();
        }
    } catch (const db::Abort &) {
    } catch (const std::exception &e) {
        // A service whose start-up ends the run has nobody to close a box:
        // the error goes to the log and the run ends.
        if (TerminationRequested())
            core::ShowMessageUnlessUnattended(ExceptionText(e), core::MsgKind::Error, ui::BtnOK);
        else
            core::ShowMessageDialog(ExceptionText(e), core::MsgKind::Error, ui::BtnOK);
    }
}

void TdmModule::loadCompDefaults()
{
    tblCompDefaults_->close();
    const QString file = compDefaultsFile();
    bool loaded = false;
    if (QFileInfo::exists(file)) {
        // A file that is no longer the workstation's defaults is set aside;
        // the defaults are made again as for a missing file.
        try {
            tblCompDefaults_->loadFromFile(file);
            for (const char *name : {"SingleUser", "UseAlternate", "DBUser", "DBPass"})
                if (!tblCompDefaults_->findField(QString::fromLatin1(name)))
                    throw db::UsageError(QStringLiteral("it has no field %1").arg(QString::fromLatin1(name)));
            loaded = true;
        } catch (const db::UsageError &e) {
            tblCompDefaults_->close();
            QString problem = e.message();
            problem.replace(file + QStringLiteral(" is not a valid table file: "), QStringLiteral("it is damaged: "));
            ReportDamagedSettingsFile(file, problem, true);
        }
    }
    if (!loaded) {
        tblCompDefaults_->clearFieldDefs();
        tblCompDefaults_->addField(QStringLiteral("SingleUser"), db::FieldType::Boolean);
        tblCompDefaults_->addField(QStringLiteral("UseAlternate"), db::FieldType::Boolean);
        tblCompDefaults_->addField(QStringLiteral("DBUser"), db::FieldType::VarChar, 50);
        tblCompDefaults_->addField(QStringLiteral("DBPass"), db::FieldType::VarChar, 100);
    }
    if (!tblCompDefaults_->isActive())
        tblCompDefaults_->open();
    tblCompDefaults_->first();
}

bool TdmModule::ConnectToDatabase()
{
    RunState &r = run();
    LoadOverrideIni();
    r.AppPath = GetApplicationDirectory();
    r.ReportsPath = GetReportsDirectory();
    if (r.ReportsPath.isEmpty())
        r.ReportsPath = r.AppPath + QStringLiteral("Reports/");

    if (IsAutomationServerStart()) {
        if (r.AutomationDatabasePath.isEmpty())
            return false;
        r.DatabasePath = r.AutomationDatabasePath;
    } else {
        r.DatabasePath = GetDefaultDatabasePath(false);
    }
    if (TerminationRequested() || r.DatabasePath.trimmed().isEmpty())
        return false;

    if (!IsClientServerInstallation()) {
        // A stand-alone installation opens its database file with the
        // embedded engine inside this process: there is no database service
        // to start or wait for.
    }

    try {
        if (r.OverrideIniLoaded && !r.OverrideClientDll.trimmed().isEmpty())
            IBDatabase->setClientLibrary(r.OverrideClientDll);

        // The administrator's password of a server installation is kept
        // enciphered among the installation's settings.
        const QString storedPassword = settings::readString(
            settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\DatabaseAdminPassword"));
        const QString password = storedPassword.isEmpty() ? QString() : DecryptString(storedPassword, 0);
        IBDatabase->setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password,
                               QStringLiteral("sql_role_name=")});

        loadCompDefaults();
        if (!tblCompDefaults_->isEmpty() && tblCompDefaults_->fieldByName(QStringLiteral("UseAlternate")).asBool()) {
            const QString user = tblCompDefaults_->fieldByName(QStringLiteral("DBUser")).asString();
            CheckDatabaseUserName(user);
            const QString pass = DecryptString(tblCompDefaults_->fieldByName(QStringLiteral("DBPass")).asString(), 0);
            IBDatabase->setParams({QStringLiteral("user_name=") + user, QStringLiteral("password=") + pass});
        }

        // Seconds a server may take to answer before the connection counts
        // as failed (an installation setting).
        bool timeoutSet = false;
        const int timeout = settings::readValue(settings::Hive::LocalMachine,
                                                settings::productKey() + QStringLiteral("\\ConnectTimeout"))
                                .toInt(&timeoutSet);
        IBDatabase->connectTimeoutSeconds =
            timeoutSet && timeout > 0 ? timeout : db::Database::kDefaultConnectTimeoutSeconds;

        IBDatabase->setDatabaseName(r.DatabasePath);
        ShowSplashStatus(QStringLiteral("Connecting to ") + r.DatabasePath + QStringLiteral("..."));
        m_afterConnectError = nullptr;
        m_inConnect = true;
        IBDatabase->open();
        m_inConnect = false;
        if (m_afterConnectError) {
            std::exception_ptr error = m_afterConnectError;
            m_afterConnectError = nullptr;
            std::rethrow_exception(error);
        }
        return true;
    } catch (const std::exception &e) {
        m_inConnect = false;
        if (auto *d = dynamic_cast<const db::DbError *>(&e))
            LastDatabaseError = d->message();
        // A run told to stop while it connected ends without the message.
        if (!r.ScriptMode && !TerminationRequested()) {
            // An error the handler already took ends the open as a silent
            // abort, whose own text means nothing to a user: the server's
            // text stands for it.
            QString text = dynamic_cast<const db::Abort *>(&e) ? QString() : ExceptionText(e);
            const QString server = r.LastConnectionError.trimmed();
            if (text.isEmpty())
                text = server;
            else if (!server.isEmpty() && !text.contains(server))
                text += QLatin1Char('\n') + server;
            // The run ends: a service writes it to the log.
            core::ShowMessageUnlessUnattended(QStringLiteral("Unable to establish a connection with the Tarvane database !!\n"
                                                     "The system error returned was:\n")
                                          + text,
                                      core::MsgKind::Error, ui::BtnOK);
        }
        RequestTerminate();
        return false;
    }
}

void TdmModule::IBDatabaseAfterConnect()
{
    const int reconnections = m_reconnections;
    try {
        AfterConnectSequence();
    } catch (...) {
        // Lost and got back meanwhile: the new connection has run the
        // whole sequence again, and this run's error is of the old one.
        if (m_reconnections != reconnections && IBDatabase->isConnected())
            return;
        if (m_inConnect) {
            // ConnectToDatabase reports it as a failure of the connection.
            m_afterConnectError = std::current_exception();
            return;
        }
        // After a reconnection nobody waits for the error: show it.
        try {
            throw;
        } catch (const db::Abort &) {
        } catch (const std::exception &e) {
            core::ShowMessageDialog(ExceptionText(e), core::MsgKind::Error, ui::BtnOK);
        }
    }
}

void TdmModule::AfterConnectSequence()
{
    RunState &r = run();
    r.DatabaseConnected = true;
    // The attachments of this run's other threads name this connection.
    NoteMainConnection(GetCurrentConnectionID());
    LoadComputedFieldNames();

    if (IsGlobalNameChangeRunning()) {
        core::ShowMessageDialog(QStringLiteral("You are currently unable to Login - System Maintenance is in progress"),
                                  core::MsgKind::Information, ui::BtnOK);
        RequestTerminate();
        return;
    }

    const db::ServerVersion server = IBDatabase->serverVersion();
    if (ServerTooOld(server.major, server.minor, server.release))
        core::ShowMessageDialog(
            QStringLiteral("The version of Firebird Database Server you have installed is too old, please update it "
                           "to at least version 1.5.3. You may receive errors and cause data integrity issues if "
                           "you continue using this version"),
            core::MsgKind::Warning, ui::BtnOK);

    r.FirebirdClientIsOlder = false;
    if (IsFirebirdClientOlderThanServer()) {
        r.FirebirdClientIsOlder = true;
        const QString library =
            IBDatabase->clientLibrary().isEmpty() ? QStringLiteral("libfbclient.so.2") : IBDatabase->clientLibrary();
        AddOutputWarning(QStringLiteral("Firebird Client ( ") + library
                                      + QStringLiteral(" ) version is older than Firebird server version\n"
                                                       "please correct to prevent errors occuring"));
    }

    CheckInactiveTriggers();
    CheckDatabaseVersion();
    // After a loss the registrations come back with the connection, unless
    // the loss came before they were ever made.
    LoadCompanySettings(r.ReconnectAfterLoss && m_eventsConnected);

    int unread = 0;
    CountUnreadAnnouncements(unread);
    UpdateAnnouncementButton(unread);

    ExecuteStoredProcedure(QStringLiteral("CHECK_NAMECHANGELOG"));

    if (r.ReconnectAfterLoss)
        core::HideProgress();
}

void TdmModule::LoadCompanySettings(bool NoEvents)
{
    RunState &r = run();
    const QVariant anyRow = db::selectValue(*IBDatabase, QStringLiteral("select first 1 1 from SYSTEMMASTER"), {},
                                            ReadTransaction);
    if (!anyRow.isValid())
        CreateDefaultCompanyRow();

    SetupInformation->close();
    LoadSystemSettings();

    if (!SetupInformation->isEmpty())
        if (db::Field *f = SetupInformation->findField(QStringLiteral("OVERRIDECURRENCYSYMBOL")))
            if (!f->asString().trimmed().isEmpty())
                r.RunFormatSettings.currencyString = f->asString();
    // The shared currency editor shows the company's own symbol (taken after
    // the override, as every other money display does) with the display
    // decimals. A run of the core alone has no money displays.
    if (commonHostInstalled()) {
        QString mask;
        if (commonHost().CompanyCurrencyFormatMask(mask))
            Repository->CurrencyEditor.displayMask = mask;
    }

    AutoLoginSingleUser();

    if (!NoEvents)
        RegisterDatabaseEvents();

    // The subsystems' options kept in their own rules tables.
    ReadCompanyOpenSettings();
    r.ReportsInDatabase = GetUserDefinedConstant(QStringLiteral("DB_Reports")) == QLatin1String("True");
}

void TdmModule::AfterConnection()
{
    RunState &r = run();
    r.ApplicationTitle = QStringLiteral("Tarvane");
    QGuiApplication::setApplicationDisplayName(r.ApplicationTitle);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        if (screen->geometry().width() == 640) {
            core::ShowMessageDialog(QStringLiteral("Your current screen area is 640x480 pixels, please change it to "
                                                     "at least 800x600 pixels"),
                                      core::MsgKind::Warning, ui::BtnOK);
            RequestTerminate();
            return;
        }

    for (RepositoryComboEditor &editor : Repository->comboEditors())
        if (editor.tag == EditRepository::DomainTag && editor.items.isEmpty())
            editor.items = core::ParseCommaText(core::GetDomainCheckValues(editor.name));

    r.CurrencySymbols.clear();
    LoadCurrencySymbols();
    if (scriptHostInstalled())
        scriptHost().LoadSystemDataScripts();

    // Databases made before edit views existed lack that script style.
    ScriptStylePatched = false;
    if (RepositoryComboEditor *style = Repository->findCombo(QStringLiteral("SCRIPT_STYLE")))
        if (!style->items.contains(QStringLiteral("Edit View"))) {
            db::Transaction patch(IBDatabase, db::TransactionParams::write());
            ExecuteSQLStatement(QStringLiteral("ALTER DOMAIN SCRIPT_STYLE DROP CONSTRAINT"), &patch, true, false);
            ExecuteSQLStatement(scriptStyleCheck(style->items), &patch, true, false);
            style->items << QStringLiteral("Edit View");
            ScriptStylePatched = true;
        }
}

void TdmModule::SetScriptPreferences(bool IncludeHttps)
{
    RunState &r = run();
    db::Query q(IBDatabase,
                QStringLiteral("select USEHTTPCOMPRESSION, SSLCERTIFICATEFILENAME, SSLKEYFILENAME "
                               "from CUSTOMSCRIPTPREFERENCES"),
                ReadTransaction);
    q.execute();
    // The one-row table counts only when it has exactly one row.
    QVariantList values;
    int rows = 0;
    while (q.next()) {
        if (++rows == 1)
            values = {q.value(0), q.value(1), q.value(2)};
    }
    if (rows != 1)
        values = {QVariant(), QVariant(), QVariant()};

    coreSettings().UseHttpCompression = values.at(0).toBool();
    if (!IncludeHttps)
        return;
    const QString certificate = values.at(1).toString();
    const QString key = values.at(2).toString();
    if (certificate.isEmpty() || key.isEmpty())
        return;
    const int securePort = strToInt(r.WebServiceSSLPort);
    WebServices->setTls(certificate, key, securePort);
    WebServices->addBinding(WebServices->defaultPort());
    WebServices->addBinding(securePort);
}

bool TdmModule::SingleWorkStation()
{
    loadCompDefaults();
    if (QFileInfo::exists(compDefaultsFile()))
        return !tblCompDefaults_->isEmpty() && tblCompDefaults_->fieldByName(QStringLiteral("SingleUser")).asBool();

    const bool singleUser = !IsClientServerInstallation();
    if (tblCompDefaults_->isEmpty())
        tblCompDefaults_->append();
    else
        tblCompDefaults_->edit();
    tblCompDefaults_->fieldByName(QStringLiteral("SingleUser")).setValue(singleUser);
    tblCompDefaults_->fieldByName(QStringLiteral("DBPass")).clear();
    tblCompDefaults_->fieldByName(QStringLiteral("DBUser")).clear();
    tblCompDefaults_->fieldByName(QStringLiteral("UseAlternate")).setValue(false);
    tblCompDefaults_->post();
    return singleUser;
}

bool TdmModule::ServerTooOld(int major, int minor, int release)
{
    return major * 100 + minor * 10 + release < 153;
}

bool TdmModule::ClientOlderThanServer(const QString &serverVersion, const QString &clientLibraryVersion)
{
    const QString upper = clientLibraryVersion.toUpper();
    const QLatin1String marker("FIREBIRD ");
    const int at = upper.indexOf(marker);
    if (at < 0)
        return false;
    const QString client = upper.mid(at + marker.size(), 3).trimmed();
    const QString server = serverVersion.trimmed();
    if (client.isEmpty() || server.isEmpty() || !client.contains(QLatin1Char('.'))
        || !server.contains(QLatin1Char('.')))
        return false;
    bool okClient = false;
    bool okServer = false;
    const double c = QLocale::c().toDouble(client, &okClient);
    const double s = QLocale::c().toDouble(server, &okServer);
    return okClient && okServer && c < s;
}

bool TdmModule::IsFirebirdClientOlderThanServer()
{
    try {
        const db::ServerVersion v = IBDatabase->serverVersion();
        return ClientOlderThanServer(QStringLiteral("%1.%2").arg(v.major).arg(v.minor), IBDatabase->clientVersion());
    } catch (...) {
        return false;
    }
}

void TdmModule::IBDatabaseAfterDisconnect()
{
    run().DatabaseConnected = false;
}

void TdmModule::IBDatabaseLostConnect()
{
    RunState &r = run();
    core::HideProgress();
    if (!r.DatabaseConnected)
        return;
    r.DatabaseConnected = false;
    // A run already told to stop asks nothing: it ends.
    if (TerminationRequested()) {
        IBDatabase->stopReconnecting();
        RequestTerminate();
        return;
    }
    // A service has nobody to answer: Abort ends its run in order.
    const int answer = core::ShowMessageUnlessUnattended(QStringLiteral("Connectivity with Database has been lost, Retry?"),
                                                         core::MsgKind::Error, ui::BtnRetry | ui::BtnAbort);
    if (answer == ui::mrRetry && !TerminationRequested()) {
        r.ReconnectAfterLoss = true;
        IBDatabase->reconnectLater(5000);
        core::ShowWaitMessage(QStringLiteral("Reconnecting"));
        // Before the message loop nobody else carries the start on: it
        // waits here for the connection, and the step that met the loss
        // runs again.
        if (StartupInProgress())
            WaitForReconnection();
    } else {
        IBDatabase->stopReconnecting();
        RequestTerminate();
    }
}

bool TdmModule::WaitForReconnection()
{
    QEventLoop wait;
    // The reconnection runs the after-connect sequence right after this
    // signal, before the wait returns.
    const QMetaObject::Connection back =
        connect(IBDatabase, &db::Database::reconnected, &wait, &QEventLoop::quit);
    QTimer stop;
    connect(&stop, &QTimer::timeout, &wait, [&wait] {
        if (TerminationRequested())
            wait.quit();
    });
    stop.start(100);
    if (!IBDatabase->isConnected() && !TerminationRequested())
        wait.exec();
    disconnect(back);
    if (IBDatabase->isConnected() && !TerminationRequested())
        return true;
    IBDatabase->stopReconnecting();
    core::HideProgress();
    RequestTerminate();
    return false;
}

void TdmModule::RetryingAfterReconnect(const std::function<void()> &step)
{
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        const int reconnections = m_reconnections;
        try {
            step();
            return;
        } catch (...) {
            if (m_reconnections == reconnections || attempt >= kAttempts || TerminationRequested()
                || !IBDatabase->isConnected())
                throw;
        }
    }
}

namespace {

// The query builder and the designer edit statements and code, not words.
bool spellingApplies(const QWidget *editor)
{
    for (const QWidget *w = editor; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("frmCreator") || w->objectName() == QLatin1String("frmSqlBuilder"))
            return false;
    return true;
}

} // namespace

void TdmModule::StartSpellChecker()
{
    const RunState &r = run();
    if (IsServiceSession() || r.ScriptMode || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (!SpellChecker) {
        SpellChecker = new ui::TSpellChecker(this);
        SpellChecker->setObjectName(QStringLiteral("dxSpellChecker"));
        SpellChecker->checkAsYouType = [](const QWidget *editor) {
            return coreSettings().SpellChecking && spellingApplies(editor);
        };
        SpellChecker->autoCorrect = [](const QWidget *editor) {
            return !coreSettings().DisableAutoCorrect && spellingApplies(editor);
        };
        SpellChecker->watchApplication();
    }
    // Read again on each start: the program folder may have changed.
    const QString folder = r.AppPath.isEmpty() ? ExecutableDirectory() : r.AppPath;
    SpellChecker->load(folder + QStringLiteral("sc_en.aff"), folder + QStringLiteral("sc_en.dic"),
                       folder + QStringLiteral("sc_en_usr.dic"), folder + QStringLiteral("sc_en_autocorrect.txt"));
}

void TdmModule::InstallApplicationMessageHook()
{
    // The user's Ctrl shortcuts, F1 help and the F4 stamp in memos, wherever
    // the focus is, from the start of the run to its end; it goes with the
    // module.
    if (m_messageHook)
        return;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_messageHook = new TApplicationKeyHook(this);
        app->installEventFilter(m_messageHook);
    }
}

void TdmModule::Item1Click()
{
    auto *item = qobject_cast<QAction *>(sender());
    QString parentCaption;
    QString caption = QStringLiteral("Item");
    if (item) {
        caption = item->text();
        if (auto *menu = qobject_cast<QMenu *>(item->parent()))
            parentCaption = menu->title();
    }
    core::ShowTwoPartMessage(parentCaption, caption);
}

void TdmModule::ShowMinorUpdateMessage(const QString &caption)
{
    if (!m_minorUpdate)
        m_minorUpdate = new TfrmMinorUpdate;
    m_minorUpdate->setWindowTitle(caption);
    m_minorUpdate->show();
    m_minorUpdate->repaint();
}

void TdmModule::HideMinorUpdateMessage()
{
    delete m_minorUpdate;
    m_minorUpdate = nullptr;
}

void TdmModule::StartChangeCompanyWarning()
{
    ChangeCompanyWarnCount = 0;
    ChangeCompanyWarn->start();
}

void TdmModule::StartChangeUserWarning()
{
    ChangeUserWarnCount = 0;
    ChangeUserWarn->start();
}

void TdmModule::DisableActions()
{
    if (MainActions)
        MainActions->setSuspended(true);
}

void TdmModule::EnableActions()
{
    if (MainActions)
        MainActions->setSuspended(false);
}

void TdmModule::blinkCaption(const char *captionName, QTimer *timer, int &count, int &phase)
{
    QLabel *caption = frmMain() ? frmMain()->findChild<QLabel *>(QString::fromLatin1(captionName)) : nullptr;
    if (count < 10) {
        ++count;
        if (phase == 0) {
            if (caption)
                setCaptionRed(caption, true);
            phase = 1;
        } else {
            if (caption)
                setCaptionRed(caption, false);
            phase = 0;
        }
        return;
    }
    timer->stop();
    if (caption && caption->property("warnRed").toBool())
        setCaptionRed(caption, false);
}

void TdmModule::ChangeCompanyWarnTimer()
{
    blinkCaption("mnuInfoCompanyID", ChangeCompanyWarn, ChangeCompanyWarnCount, ChangeCompanyWarnPhase);
}

void TdmModule::ChangeUserWarnTimer()
{
    blinkCaption("mnuInfoUserName", ChangeUserWarn, ChangeUserWarnCount, ChangeUserWarnPhase);
}

void TdmModule::ServiceTimerTimer()
{
    ServiceTimer->stop();
}

void TdmModule::ReportTimerTimer()
{
    // The output queue's jobs of each tick, in their order. Nobody watches a
    // queue service: errors are logged, and the next tick tries again.
    try {
        OutputHost &output = outputHost();
        output.RefreshIntervalScheduleTimers();
        output.RunDueFixedSchedules();
        output.ProcessOutputQueue();
    } catch (const std::exception &e) {
        qWarning("Tarvane queue: %s", qPrintable(ExceptionText(e)));
    }
}

void TdmModule::OutputScheduleOnTimer()
{
    auto *timer = qobject_cast<QTimer *>(sender());
    if (!timer)
        return;
    const int index = timer->property("tag").toInt();
    if (index < 0 || index >= IntervalScheduleTimers.size())
        return;
    const QString id = IntervalScheduleTimers.at(index).scheduleId;
    if (id.trimmed().isEmpty())
        return;
    try {
        outputHost().QueueScheduledOutput(id);
    } catch (const std::exception &e) {
        qWarning("Tarvane queue: %s", qPrintable(ExceptionText(e)));
    }
}

void TdmModule::DataModuleDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    RunState &r = run();

    // The HTTP client of the module is disconnected here once it exists.
    RemoveUserSession(r.CurrentUserName);

    for (QStringList &l : CommonTextLists)
        l.clear();
    r.OpenScreenNames.clear();
    r.SpareList.clear();
    ScreenDataScripts.clear();
    WarningList.clear();
    NewUserTablesList.clear();
    for (IntervalScheduleTimer &t : IntervalScheduleTimers) {
        if (t.timer) {
            t.timer->stop();
            delete t.timer;
        }
    }
    IntervalScheduleTimers.clear();
    ShorcutList.clear();
    SetupInformation->close();

    ReportTimer->stop();
    AccLinkTimer->stop();
    RefreshHeader->stop();
    RefreshLine->stop();
    // A posting run under way ends before its database goes.
    AcclinkBackgroundWorker->wait();
    if (WebServices)
        WebServices->setActive(false);

    try {
        CloseMainDatabase(true, true);
        if (IBDatabase->isConnected())
            IBDatabase->close(true);
    } catch (const db::DetachAbandoned &e) {
        // The engine never let go of the file: the run ends all the same,
        // and says why (a service in its log), not as a normal end.
        qWarning("Tarvane: %s", qPrintable(e.message()));
        r.TerminateFlag = true;
        core::ShowMessageUnlessUnattended(
            QStringLiteral("The company database %1 could not be closed: the file may be damaged.\n"
                           "Tarvane ends now. Have the file checked, or restore it from a backup, before it is used "
                           "again.")
                .arg(r.DatabasePath),
            core::MsgKind::Error, ui::BtnOK);
    } catch (const std::exception &e) {
        qWarning("Tarvane: closing the company database: %s", qPrintable(ExceptionText(e)));
    }
}

namespace {

// The screens are found by name and asked through their invokable
// routine, so the data module needs nothing of theirs.
QString askOpenScreen(const char *FormName, const char *Routine, const QString &FieldName)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String(FormName))
            continue;
        QString value;
        if (QMetaObject::invokeMethod(w, Routine, Qt::DirectConnection, Q_RETURN_ARG(QString, value),
                                      Q_ARG(QString, FieldName)))
            return value;
        return QString();
    }
    return QString();
}

} // namespace

QString TdmModule::FGetValueForScript(const QString &FieldName) const
{
    return askOpenScreen("frmJobCalendar", "GetValueForScript", FieldName);
}

QString TdmModule::FGetHeaderValueForScript(const QString &FieldName) const
{
    return askOpenScreen("frmAssignmentBoard", "GetHeaderValueForScript", FieldName);
}

} // namespace core
