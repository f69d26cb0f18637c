#pragma once
// "About": the program's version, the database's update level, size, sweep
// interval and last backup-and-restore, the Firebird server and client, and
// the override paths in use. Opened by the action acAbout (open routine
// "ShowAboutBox").

#include <QDate>
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {

// What the about box shows of the program and the connected database.
struct AboutFacts {
    QString Version;
    QString OS;
    double DatabaseVersion = 0;
    int PatchNo = 0;
    double SizeMB = 0;
    int SweepInterval = 0;
    QDate LastBackupAndRestore; // null: not known
    QDate Today;
};
// The facts of this run and its database.
AboutFacts GatherAboutFacts();

class TformAbout : public QDialog {
    Q_OBJECT
public:
    explicit TformAbout(QWidget *parent = nullptr);

    // Fills the labels from the facts.
    void ShowFacts(const AboutFacts &Facts);

    QLabel *lblLegal = nullptr;
    QLabel *lblURL = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblOS = nullptr;
    QLabel *lblDBUpdate = nullptr;
    QLabel *lblExeUpdate = nullptr;
    QLabel *lblMinorUpdate = nullptr;
    QLabel *lblDBSize = nullptr;
    QLabel *lblSweep = nullptr;
    QLabel *lblLastBackup = nullptr;
    QPushButton *btnFirebird = nullptr;
    QFrame *pnlFirebird = nullptr;
    QLineEdit *edtServerVersion = nullptr;
    QLineEdit *edtProtocol = nullptr;
    QLineEdit *edtLibraryName = nullptr;
    QLineEdit *edtClientVersion = nullptr;
    QLineEdit *edtODS = nullptr;
    QLabel *lblMismatch = nullptr;
    QPushButton *btnOverride = nullptr;
    QFrame *pnlOverride = nullptr;
    QLineEdit *edtApplicationPath = nullptr;
    QLineEdit *edtReportPath = nullptr;
    QLineEdit *edtOverrideLibrary = nullptr;
    QLineEdit *edtDatabasePath = nullptr;
    QPushButton *btnCheckRelease = nullptr;
    QPushButton *btnCheckMinor = nullptr;
    QPushButton *btnOK = nullptr;

    void btnFirebirdClick();
    void btnOverrideClick();
    void btnCheckReleaseClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows the about box modally.
void ShowAboutBox();
// Registers "ShowAboutBox".
void RegisterAboutBox();

} // namespace core
