#include "frmapisettings.h"

#include "apisettingsfile.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/os/services.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {

constexpr int kStatusIntervalMs = 500;
constexpr int kRestartWaitMs = 5000;
constexpr int kRestartPollMs = 250;
// A chosen path this long or longer does not fit the file's fields.
constexpr int kLongestPath = 255;

const QString kStatusPrefix = QStringLiteral("Service Status: ");

const char *const kCaptions[] = {"Service Port",          "Use https",           "https Port",
                                 "SSL Certificate",       "SSL Key",             "Static File Directory",
                                 "Alternate DB Username", "Alternate DB Password", "Override Local IP Address",
                                 "Override Remote IP Address"};

db::FieldType typeOf(APISettingsField::Kind Kind)
{
    switch (Kind) {
    case APISettingsField::Integer: return db::FieldType::Integer;
    case APISettingsField::Boolean: return db::FieldType::Boolean;
    case APISettingsField::Text: break;
    }
    return db::FieldType::VarChar;
}

} // namespace

APIFilePrompt &apiFilePrompt()
{
    static APIFilePrompt prompt = [](QWidget *parent, const QString &startFolder, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), startFolder, ui::dialogFilter(filter));
    };
    return prompt;
}

TfrmAPISettings::TfrmAPISettings(QWidget *parent, const QString &Folder) : QDialog(parent), m_folder(Folder)
{
    setObjectName(QStringLiteral("frmAPISettings"));
    setWindowTitle(QStringLiteral("API Service Configuration"));
    // The service is installed for the signed-in user (InstallAPI.sh).
    os::setUserService(kAPIServiceName, true);

    tblSettings_ = new db::MemTable(this);
    tblSettings_->setObjectName(QStringLiteral("tblSettings_"));
    for (const APISettingsField &f : APISettingsFields())
        tblSettings_->addField(QLatin1String(f.name), typeOf(f.kind), f.size);
    for (int n = 0; n < kAPIConfigurations; ++n)
        for (const APISettingsField &f : APIConfigurationFields())
            tblSettings_->addField(APIConfigurationFieldName(n, f.name), typeOf(f.kind), f.size);

    auto *layout = new QVBoxLayout(this);
    pcSettings = new QTabWidget(this);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    layout->addWidget(pcSettings, 1);

    auto *settingsPage = new QWidget;
    settingsPage->setObjectName(QStringLiteral("tsSettings"));
    auto *settingsLayout = new QVBoxLayout(settingsPage);
    vgSettings = new ui::TDBVerticalGrid(QStringLiteral("vgSettings"), settingsPage);
    settingsLayout->addWidget(vgSettings);
    pcSettings->addTab(settingsPage, QStringLiteral("Settings"));
    vgSettings->setDataSet(tblSettings_);
    int at = 0;
    for (const APISettingsField &f : APISettingsFields()) {
        ui::TVerticalGridRow *row = vgSettings->addRow(QLatin1String(f.name), QLatin1String(kCaptions[at++]));
        if (f.kind == APISettingsField::Boolean)
            row->properties.kind = ui::EditorKind::CheckBox;
        const QString name = QLatin1String(f.name);
        if (name == QLatin1String("DBPass"))
            row->properties.password = true;
        // Carried from the file back into it, not edited here.
        if (name == QLatin1String("SSLCert") || name == QLatin1String("SSLKey"))
            row->setVisible(false);
    }

    for (int n = 0; n < kAPIConfigurations; ++n) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("tsConfig%1").arg(n));
        auto *form = new QFormLayout(page);
        chbxActive[n] = new ui::TDBCheckBox(QStringLiteral("Active"), page);
        chbxActive[n]->setObjectName(QStringLiteral("chbxCFG%1Active").arg(n));
        chbxActive[n]->setDataBinding(tblSettings_, APIConfigurationFieldName(n, "Active"));
        chbxHalvern[n] = new ui::TDBCheckBox(QStringLiteral("Allow Halvern Access"), page);
        chbxHalvern[n]->setObjectName(QStringLiteral("chbxCFG%1Halvern").arg(n));
        chbxHalvern[n]->setDataBinding(tblSettings_, APIConfigurationFieldName(n, "Halvern"));
        edtFilename[n] = new ui::TDBEdit(page);
        edtFilename[n]->setObjectName(QStringLiteral("edtCFG%1Filename").arg(n));
        edtFilename[n]->setDataBinding(tblSettings_, APIConfigurationFieldName(n, "Filename"));
        btnFilename[n] = new QToolButton(page);
        btnFilename[n]->setObjectName(QStringLiteral("btnCFG%1Filename").arg(n));
        btnFilename[n]->setText(QStringLiteral("..."));
        connect(btnFilename[n], &QToolButton::clicked, this, [this, n] { core::RunHandler([&] { PickDatabaseFile(n); }); });
        auto *fileRow = new QHBoxLayout;
        fileRow->addWidget(edtFilename[n], 1);
        fileRow->addWidget(btnFilename[n]);
        form->addRow(QString(), chbxActive[n]);
        form->addRow(QString(), chbxHalvern[n]);
        form->addRow(QStringLiteral("Database Filename"), fileRow);
        pcSettings->addTab(page, QStringLiteral("Config %1").arg(n));
    }

    auto *foot = new QHBoxLayout;
    lblStatus = new QLabel(kStatusPrefix, this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    foot->addWidget(lblStatus, 1);
    btnAPIService = new QToolButton(this);
    btnAPIService->setObjectName(QStringLiteral("btnAPIService"));
    btnAPIService->setText(QStringLiteral("API Service"));
    btnAPIService->setPopupMode(QToolButton::InstantPopup);
    pmAPIService = new QMenu(btnAPIService);
    pmAPIService->setObjectName(QStringLiteral("pmAPIService"));
    auto entry = [this](const char *name, const char *caption) {
        QAction *a = pmAPIService->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    acStart = entry("acStart", "Start");
    acStop = entry("acStop", "Stop");
    acReStart = entry("acReStart", "Re-Start");
    acInstall = entry("acInstall", "Install");
    acUninstall = entry("acUninstall", "Uninstall");
    btnAPIService->setMenu(pmAPIService);
    connect(pmAPIService, &QMenu::aboutToShow, this, [this] { core::RunHandler([this] { RefreshServiceMenu(); }); });
    connect(acStart, &QAction::triggered, this,
            [] { core::StartWindowsService(QString(), kAPIServiceName, false); });
    connect(acStop, &QAction::triggered, this, [] { core::StopWindowsService(QString(), kAPIServiceName, false); });
    connect(acReStart, &QAction::triggered, this, [this] { RestartService(); });
    connect(acInstall, &QAction::triggered, this, [this] { core::RunHandler([this] { runScript(kInstallAPIScript); }); });
    connect(acUninstall, &QAction::triggered, this,
            [this] { core::RunHandler([this] { runScript(kUnInstallAPIScript); }); });
    foot->addWidget(btnAPIService);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    foot->addWidget(btnOK);
    foot->addWidget(btnCancel);
    layout->addLayout(foot);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    tmrStatus = new QTimer(this);
    tmrStatus->setObjectName(QStringLiteral("tmrStatus"));
    tmrStatus->setInterval(kStatusIntervalMs);
    connect(tmrStatus, &QTimer::timeout, this, [this] { core::RunHandler([this] { UpdateStatus(); }); });
    m_restartPoll = new QTimer(this);
    m_restartPoll->setInterval(kRestartPollMs);
    connect(m_restartPoll, &QTimer::timeout, this, [this] { core::RunHandler([this] { restartTick(); }); });
    // All eleven tabs in sight: none hides behind scroll arrows.
    pcSettings->setUsesScrollButtons(false);
    resize(qMax(560, minimumSizeHint().width()), 460);
}

void TfrmAPISettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    core::RunHandler([this] { LoadAPISettings(); });
    UpdateStatus();
    tmrStatus->start();
}

void TfrmAPISettings::closeEvent(QCloseEvent *event)
{
    tmrStatus->stop();
    QDialog::closeEvent(event);
}

void TfrmAPISettings::done(int Result)
{
    tmrStatus->stop();
    // Closed while a restart waits for the stop: the service is not left
    // stopped behind the user's back.
    if (m_restarting) {
        m_restartPoll->stop();
        m_restarting = false;
        m_restartDone = {};
        core::StartWindowsService(QString(), kAPIServiceName, false);
    }
    QDialog::done(Result);
}

void TfrmAPISettings::LoadAPISettings()
{
    if (tblSettings_->isActive())
        tblSettings_->close();
    tblSettings_->open();
    tblSettings_->emptyTable();
    tblSettings_->append();
    const QVariantMap record = service::LoadAPISettings(m_folder);
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        tblSettings_->fieldByName(it.key()).setValue(it.value());
    tblSettings_->post();
    vgSettings->recordModel()->refresh();
}

void TfrmAPISettings::SaveAPISettings()
{
    if (tblSettings_->isEditing())
        common::PostDataSetWithRetry(*tblSettings_);
    // The record's names as the file's routines know them.
    QVariantMap named;
    for (const APISettingsField &f : APISettingsFields())
        named.insert(QLatin1String(f.name), tblSettings_->fieldByName(QLatin1String(f.name)).value());
    for (int n = 0; n < kAPIConfigurations; ++n)
        for (const APISettingsField &f : APIConfigurationFields()) {
            const QString name = APIConfigurationFieldName(n, f.name);
            named.insert(name, tblSettings_->fieldByName(name).value());
        }
    QString failure;
    if (!service::SaveAPISettings(named, m_folder, &failure))
        throw core::RecordRefused(failure);
}

void TfrmAPISettings::btnOKClick()
{
    SaveAPISettings();
    if (core::IsWindowsServiceInstalled(QString(), kAPIServiceName)) {
        if (core::ShowMessageDialog(kRestartQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
            == ui::mrYes) {
            RestartService([this] { accept(); });
            return;
        }
        accept();
        return;
    }
    if (core::ShowMessageDialog(kInstallQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes)
        runScript(kInstallAPIScript);
}

void TfrmAPISettings::runScript(const QString &Script)
{
    QString failure;
    if (!RunAPIServiceScript(Script, m_folder, &failure))
        core::ShowMessageDialog(failure, core::MsgKind::Error, ui::BtnOK);
}

void TfrmAPISettings::UpdateStatus()
{
    QString state;
    core::GetWindowsServiceStatusText(core::GetWindowsServiceState(QString(), kAPIServiceName), state);
    lblStatus->setText(state.trimmed().isEmpty() ? QStringLiteral("Service Status: Not Installed")
                                                 : kStatusPrefix + state);
}

void TfrmAPISettings::RefreshServiceMenu()
{
    for (QAction *a : {acStart, acStop, acReStart})
        a->setEnabled(true);
    if (!core::IsWindowsServiceInstalled(QString(), kAPIServiceName)) {
        for (QAction *a : {acStart, acStop, acReStart, acUninstall})
            a->setEnabled(false);
        acInstall->setEnabled(true);
        return;
    }
    if (lblStatus->text() == QLatin1String("Service Status: Stopped"))
        acStop->setEnabled(false);
    if (lblStatus->text() == QLatin1String("Service Status: Started"))
        acStart->setEnabled(false);
    acUninstall->setEnabled(true);
    acReStart->setEnabled(true);
    acInstall->setEnabled(false);
}

void TfrmAPISettings::RestartService(std::function<void()> Done)
{
    // A second request while one waits: the one under way serves both.
    if (m_restarting) {
        if (Done)
            m_restartDone = std::move(Done);
        return;
    }
    m_restarting = true;
    m_restartDone = std::move(Done);
    core::StopWindowsService(QString(), kAPIServiceName, false);
    m_restartClock.start();
    m_restartPoll->start();
}

void TfrmAPISettings::restartTick()
{
    QString state;
    core::GetWindowsServiceStatusText(core::GetWindowsServiceState(QString(), kAPIServiceName), state);
    lblStatus->setText(kStatusPrefix + state);
    if (state != QLatin1String("Stopped") && m_restartClock.elapsed() < kRestartWaitMs)
        return;
    m_restartPoll->stop();
    core::StartWindowsService(QString(), kAPIServiceName, false);
    m_restarting = false;
    if (std::function<void()> then = std::exchange(m_restartDone, {}))
        then();
}

void TfrmAPISettings::pickFile(const QString &Field, const QString &Filter, const QString &TooLong)
{
    db::Field &field = tblSettings_->fieldByName(Field);
    const QString current = field.asString().trimmed();
    const QString start = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = apiFilePrompt()(this, start, Filter);
    if (chosen.isEmpty())
        return;
    if (chosen.size() > kLongestPath) {
        core::ShowMessageDialog(TooLong, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    if (!tblSettings_->isEditing())
        tblSettings_->edit();
    field.setValue(chosen);
}

void TfrmAPISettings::PickDatabaseFile(int Index)
{
    pickFile(APIConfigurationFieldName(Index, "Filename"), kDatabaseFileFilter, kDatabasePathTooLong);
}

void TfrmAPISettings::PickCertificateFile()
{
    pickFile(QStringLiteral("SSLCert"), kCertificateFileFilter, kPathTooLong);
}

void TfrmAPISettings::PickKeyFile()
{
    pickFile(QStringLiteral("SSLKey"), kKeyFileFilter, kPathTooLong);
}

void ShowAPISettings()
{
    TfrmAPISettings dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace service
