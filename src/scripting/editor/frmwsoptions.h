#pragma once
// "Run Web Service Script": how the script editor runs a "Web Service"
// script: a syntax check, on this computer's own test server, or by a
// running web service of the system at a host and port.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace scripting {

class TfrmWsOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWsOptions(const QString &ScriptName, QWidget *parent = nullptr);

    // 1 "Syntax Check", 2 "Run (Remote)", 3 "Run (local)", -1 closed.
    int choice() const { return m_choice; }
    // The remote run's address.
    QString address() const;

    QLineEdit *edtHost = nullptr;
    QSpinBox *sePort = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnSyntaxCheck = nullptr;
    QPushButton *btnRunLocal = nullptr;
    QPushButton *btnRunRemote = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void choose(int Choice);
    QString m_scriptName;
    int m_choice = -1;
};

// Shows the dialog for the script; Address := the remote address when the
// choice is 2. The choice.
int ShowWebServiceRunOptions(const QString &ScriptName, QString &Address);

} // namespace scripting
