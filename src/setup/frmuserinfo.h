#pragma once
// "Active Connections": which running copies of the program are attached
// to the company database, and asking one of them to end. Every running
// copy registers itself when asked (the GETUSERS event); its registration
// counts as answering once it is matched with a live attachment of the
// server. Both pauses are timers: the screen never waits in a handler.

#include "platform/ui/screenform.h"

class QLabel;
class QPushButton;
class QTimer;

namespace setup {

class TfrmUserInfo : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmUserInfo(QWidget *parent = nullptr);

    // "Get Connection Details": empties the registrations, asks every copy
    // to register and reads the answers after the pause.
    void btnGetDetailsClick();
    // "Remove": asks the focused row's copy to end.
    void btnRemoveClick();
    // The pause after asking the copies to register is over.
    void tmrGetUsersTimer();
    // The pause after asking one copy to end is over.
    void tmrRemoveTimer();
    // The count label: "There are currently n active user connections".
    void showConnectionCount();

    QLabel *lblConnections = nullptr;
    QPushButton *btnGetDetails = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnClose = nullptr;
    QTimer *tmrGetUsers = nullptr;
    QTimer *tmrRemove = nullptr;
    db::SqlDataSet *qryConnections_ = nullptr;

    static constexpr int kRegisterPause = 3000;
    static constexpr int kRemovePause = 2000;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void rowChanged();
    bool m_cursorSet = false;
};

inline const QString kRemoveYourself = QStringLiteral("This connection is you, please close screen to exit");
inline const QString kRemoveNotAllowed = QStringLiteral("You must be the administrator to remove a user");
inline const QString kRemoveQuestion = QStringLiteral("Are you sure you wish to forcibly close this users session");

// Registrations answered for the server's attachments with a process: each
// is matched with its row; the API program's attachments once per path.
void MatchUserConnections();

// Opens the screen modally.
void ShowUserInfo();

} // namespace setup
