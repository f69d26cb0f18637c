#pragma once
// TfrmLogin: the one dialog of the log-in, the password changes, the
// alternate database user, the point-of-sale operator's log-in and the
// re-authentication, chosen by its mode. Created for each call by the entry
// routines of core/login.h and released when it closes.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStyle;
class QTimer;

namespace db {
class SqlDataSet;
}

namespace core {

enum TLoginMode {
    lmLogin = 0,
    lmSetPassword = 1,
    lmAlternateDatabaseUser = 2,
    lmPosLogin = 3,
    lmPosSetPassword = 4,
    lmReLogin = 5
};

// The state of the log-in unit, shared by the entry routines and the dialog.
struct LoginDialogState {
    int LoginMode = lmLogin;
    bool LoginResult = false;
    int FailedAttempts = 0;
    int LockPhase = 0;
    // The station chosen in the point-of-sale log-in.
    QString ChosenStationID;
    // Handed over by LoginUser for the automatic fill of the log-in at start.
    QString CmdUserName;
    QString CmdPassword;
};
LoginDialogState &loginDialogState();

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog for the mode in loginDialogState() and sets its
    // captions; the entry routines do the rest of the preparation.
    explicit TfrmLogin(QWidget *parent = nullptr);
    ~TfrmLogin() override;

    int LoginMode() const { return m_mode; }

    // Captions of the window and the group for the mode.
    void SetCaptions();
    // Shows the confirmation group (modes 1 to 4): the form grows by its
    // height.
    void MakeTaller();
    // The confirmation field and its label.
    void SetConfirmVisible(bool visible);
    // The user name's drop-down list, sorted.
    void SetUserNames(const QStringList &names);
    // Whether the three edit fields turn what is typed into upper case.
    void SetUpperCase(bool upper);
    bool upperCase() const { return m_upperCase; }
    // The user name as typed.
    QString userNameText() const;
    void setUserNameText(const QString &text);

    // --- components
    QGroupBox *gbLogin = nullptr;
    QLabel *lblUsername = nullptr;
    QComboBox *edtUsername = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *edtPassword = nullptr;
    QGroupBox *gbConfirm = nullptr;
    QLabel *lblNewPass = nullptr;
    QLineEdit *edtNewPass = nullptr;
    QLineEdit *edtStationID = nullptr;
    QCheckBox *chbxAlternate = nullptr;
    QLabel *imgSecLock = nullptr;
    QLabel *imgsecUnlock = nullptr;
    QPushButton *btnLogin = nullptr;
    QTimer *imgTimer = nullptr;
    QTimer *CmdLoginTimer = nullptr;
    db::SqlDataSet *qryUsers_ = nullptr;
    db::SqlDataSet *qryEmployee_ = nullptr;

public slots:
    void btnLoginClick();
    void imgTimerTimer();
    void CmdLoginTimerTimer();
    void chbxAlternateClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loginClick();
    void setPasswordClick();
    void alternateUserClick();
    void posLoginClick();
    void posSetPasswordClick();
    void reLoginClick();
    // Opens qryUsers_ for the trimmed user name; false when no row.
    bool openUser();
    void openEmployee(bool activeOnly);
    // The checks on a new password and its confirmation shared by the
    // set-password modes; false when the dialog stays open.
    // The user typed exists and the password matches; otherwise the
    // message, and the failure counted (the dialog closed once the
    // attempts are used up).
    bool userAndPasswordMatch();
    bool newPasswordAccepted();
    // Stores the typed password's hash in that column of the row (none: no
    // such user or operator) and closes with the message done; "Set
    // password failed" and the dialog stays open when it cannot.
    void storeNewPassword(db::SqlDataSet *row, const QString &column, const QString &done);
    // A wrong password: true when the attempts are used up (the dialog then
    // closed with false).
    bool wrongPassword(const QString &exceededMessage);
    void finish(bool result);
    void focusUserName();
    void focusPassword();
    void enableAlternateFields();

    int m_mode = lmLogin;
    bool m_upperCase = true;
    QStyle *m_maskStyle = nullptr;
};

} // namespace core
