#pragma once
// "API Service Configuration": the settings of the web API service (the
// file it shares with this program, see apisettingsfile.h) and the control
// of the service itself: its state twice a second, and start, stop,
// restart, install and uninstall.

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace db {
class MemTable;
}
namespace ui {
class TDBCheckBox;
class TDBEdit;
class TDBVerticalGrid;
} // namespace ui

namespace service {

inline const QString kRestartQuestion =
    QStringLiteral("You must re-start service after making changes, would you like to re-start now?");
inline const QString kInstallQuestion = QStringLiteral("API Service is not installed, would you like to install it now?");
inline const QString kDatabasePathTooLong =
    QStringLiteral("The database path is too long, please move the file to another directory");
inline const QString kPathTooLong = QStringLiteral("The path is too long, please move the file to another directory");
inline const QString kDatabaseFileFilter =
    QStringLiteral("Firebird Database File (*.fdb)|*.fdb|All Files (*.*)|*.*");
inline const QString kCertificateFileFilter =
    QStringLiteral("Certificate File (*.cer)|*.cer|Certificate File (*.crt)|*.crt|All Files (*.*)|*.*");
inline const QString kKeyFileFilter = QStringLiteral("Key File (*.pem)|*.pem|Key File (*.key)|*.key|All Files (*.*)|*.*");

// How the dialog asks for a file: the folder to start in and the filter
// (in the "Description|*.x|…" form); the chosen path, blank when none.
// Tests replace it.
using APIFilePrompt = std::function<QString(QWidget *parent, const QString &startFolder, const QString &filter)>;
APIFilePrompt &apiFilePrompt();

class TfrmAPISettings : public QDialog {
    Q_OBJECT
public:
    // Folder: where the settings file and the service scripts are (blank:
    // the program's folder).
    explicit TfrmAPISettings(QWidget *parent = nullptr, const QString &Folder = QString());

    db::MemTable *tblSettings_ = nullptr;
    QTabWidget *pcSettings = nullptr;
    ui::TDBVerticalGrid *vgSettings = nullptr;
    ui::TDBCheckBox *chbxActive[10] = {};
    ui::TDBCheckBox *chbxHalvern[10] = {};
    ui::TDBEdit *edtFilename[10] = {};
    QToolButton *btnFilename[10] = {};
    QLabel *lblStatus = nullptr;
    QToolButton *btnAPIService = nullptr;
    QMenu *pmAPIService = nullptr;
    QAction *acStart = nullptr;
    QAction *acStop = nullptr;
    QAction *acReStart = nullptr;
    QAction *acInstall = nullptr;
    QAction *acUninstall = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *tmrStatus = nullptr;

    void LoadAPISettings();
    void SaveAPISettings();
    // The menu's entries enabled as the service's state allows.
    void RefreshServiceMenu();
    void UpdateStatus();
    // Stop, wait for "Stopped" (at most 5,000 ms, the dialog still
    // answering), start; Done runs after the start.
    void RestartService(std::function<void()> Done = {});
    bool restarting() const { return m_restarting; }
    // The file pickers of the configurations and the certificate rows.
    void PickDatabaseFile(int Index);
    void PickCertificateFile();
    void PickKeyFile();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int Result) override;

private:
    void btnOKClick();
    void runScript(const QString &Script);
    void pickFile(const QString &Field, const QString &Filter, const QString &TooLong);
    void restartTick();
    QString m_folder;
    bool m_loaded = false;
    bool m_restarting = false;
    QElapsedTimer m_restartClock;
    QTimer *m_restartPoll = nullptr;
    std::function<void()> m_restartDone;
};

// Shows the dialog modally.
void ShowAPISettings();

} // namespace service
